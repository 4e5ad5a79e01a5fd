// The screens' pictures are painted in code the first time they are drawn or
// read, long after the code that described them has returned: each must
// still come out as its shapes say (under the sanitizers, a shape that kept a
// reference to a gone local is caught here).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/tools/tool_icons.h"
#include "content/tools/tool_looks.h"
#include "content/ui/meta_sprites.h"
#include "content/ui/ui_sprites.h"
#include "game/meta/tools/tool_catalog.h"

namespace {

struct Picture {
    const char* name;
    std::function<UISprite()> make;
};

TEST(PaintedSpritesTest, EachPictureIsPaintedWhenFirstReadAsItsShapesSay) {
    ToolDef bowling{Content::Tools::kBowlingBall, 1, {}, {}};
    ToolSkinDef pig{"Pig", {0.9f, 0.3f, 0.4f, 1}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 1}, "pig"};
    const std::vector<Picture> pictures = {
        {"coin", [] { return Content::Sprites::Coin(); }},
        {"lock", [] { return Content::Sprites::Lock(); }},
        {"emblem", [] { return Content::Sprites::Emblem(3); }},
        {"point done", [] { return Content::Sprites::PointDone(); }},
        {"padlock", [] { return Content::Tools::Padlock(); }},
        {"tool skin", [&] { return Content::Tools::SkinIcon(bowling, pig); }},
    };
    for (const Picture& p : pictures) {
        UISprite sprite = p.make();
        ASSERT_TRUE(sprite) << p.name;
        EXPECT_EQ(sprite->width(), 128) << p.name;
        int opaque = 0;
        for (const engine::Color32& c : sprite->pixels())
            opaque += c.a == 255;
        EXPECT_GT(opaque, 128 * 128 / 10) << p.name << ": its shapes cover part of it";
        EXPECT_EQ(sprite->GetPixel32(0, 0).a, 0) << p.name << ": the corner stays clear";
    }
}

}  // namespace

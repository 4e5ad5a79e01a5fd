/*
 * Checks textures as pixel arrays on the CPU, their trip through a PNG file, and the gradients and
 * curves that turn a position into a colour or number. A texture carries a version that tells when
 * its pixels need uploading and a GPU id that tells one texture from another; the tests watch both
 * next to the pixels. Painting can be put off until the pixels are first needed, and then it also
 * has to move the version. The PNG tests write to the system's temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/png.h"
#include "engine/render/texture.h"

using namespace engine;

TEST(TextureTest, PixelsReadWriteAndVersion) {
    Texture t(4, 3);
    uint64_t v = t.version();
    t.SetPixel(3, 2, Color(1, 0.5f, 0, 1));
    // Half a channel is 0.5 * 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(t.GetPixel32(3, 2), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(t.version(), v);  // writing alone does not re-upload
    t.Apply();
    EXPECT_GT(t.version(), v);
    // Outside reads clamp to the edge; outside writes are ignored.
    EXPECT_EQ(t.GetPixel32(9, 9), (Color32{255, 128, 0, 255}));
    t.SetPixel(-1, 0, Color::white());
    // A new texture is opaque black. Had the write to (-1, 0) been clamped to the edge as reads
    // are, this pixel would now be white.
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{0, 0, 0, 255}));
    // Row 0 is the bottom row in the pixel array too.
    EXPECT_EQ(t.pixels()[2 * 4 + 3], (Color32{255, 128, 0, 255}));
}

TEST(TextureTest, APaintingWaitsForItsFirstUseAndRunsOnce) {
    // Every way of looking at or changing the pixels paints them first.
    const std::vector<std::pair<const char*, std::function<void(Texture&)>>> uses = {
        {"GetPixel",
         [](Texture& t) {
             EXPECT_EQ(t.GetPixel32(1, 0), (Color32{0, 0, 255, 255}));
         }},
        {"pixels",
         [](Texture& t) {
             EXPECT_EQ(t.pixels()[1], (Color32{0, 0, 255, 255}));
         }},
        {"version", [](Texture& t) { EXPECT_GT(t.version(), 1u); }},
        {"SetPixel",
         [](Texture& t) {
             t.SetPixel32(0, 0, {1, 2, 3, 4});
             EXPECT_EQ(t.GetPixel32(1, 0), (Color32{0, 0, 255, 255}));
             EXPECT_EQ(t.GetPixel32(0, 0), (Color32{1, 2, 3, 4})) << "written after the paint";
         }},
    };
    for (const auto& [name, use] : uses) {
        int painted = 0;
        Texture t(2, 2);
        // Read before the painter is set, because afterwards asking for the version is itself a
        // use that paints.
        const uint64_t before = t.version();
        // The painter writes with SetPixel32, which is also one of the calls that start a
        // painting. It must not start itself again, and the count of 1 below would show it.
        t.PaintOnFirstUse([&](Texture& self) {
            ++painted;
            self.SetPixel32(1, 0, {0, 0, 255, 255});
        });
        // Asking for the size does not count as a use, so the painter must still be waiting after
        // these two lines.
        EXPECT_EQ(t.width(), 2);
        EXPECT_EQ(t.height(), 2);
        EXPECT_EQ(painted, 0) << name;
        use(t);
        // The second use finds the pixels painted and must leave the count at 1.
        use(t);
        EXPECT_EQ(painted, 1) << name;
        EXPECT_GT(t.version(), before) << name << ": the painted pixels are uploaded";
    }
}

TEST(TextureTest, CopiesAreIndependentGpuResources) {
    Texture a(2, 2);
    Texture b = a;
    EXPECT_NE(a.gpuId(), b.gpuId());
    b.SetPixel(0, 0, Color::white());
    EXPECT_NE(a.GetPixel32(0, 0), b.GetPixel32(0, 0));
    uint64_t id = b.gpuId();
    b = a;
    // Assignment gives b a fresh id as well; it does not keep the one it had.
    EXPECT_NE(b.gpuId(), id);
}

TEST(PngTest, WriteThenReadKeepsPixelsAndOrientation) {
    Texture t(3, 2);
    t.SetPixel32(0, 0, {255, 0, 0, 255});  // bottom-left
    t.SetPixel32(2, 1, {0, 0, 255, 128});  // top-right, half transparent
    t.SetPixel32(1, 1, {10, 200, 30, 255});
    auto path = std::filesystem::temp_directory_path() / "render_png_test.png";
    ASSERT_TRUE(SavePng(t, path));
    // A PNG file opens with a signature of 8 bytes, so a larger file holds more than that.
    EXPECT_GT(std::filesystem::file_size(path), 8u);
    Texture back;
    ASSERT_TRUE(LoadPng(path, back));
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    // Compares whole arrays, so row order and alpha count too. An image saved upside down would
    // bring the blue of (2, 1) back at (2, 0).
    EXPECT_EQ(back.pixels(), t.pixels());
    std::filesystem::remove(path);
}

TEST(PngTest, FailuresReturnFalse) {
    Texture empty;
    EXPECT_FALSE(SavePng(empty, std::filesystem::temp_directory_path() / "empty.png"));
    Texture out;
    EXPECT_FALSE(LoadPng("/nonexistent/nothing.png", out));
    EXPECT_FALSE(SavePng(Texture(2, 2), "/nonexistent/dir/x.png"));
}

TEST(GradientTest, EvaluatesKeysWithBlendAndFixedModes) {
    Gradient g;
    // The colour keys are out of order on purpose. At 0.25 the neighbours are red at 0 and green
    // at 0.5, which gives (0.5, 0.5, 0); unsorted keys would blend the wrong pair. Alpha has its
    // own keys and falls from 1 to 0, so it is 0.75 there.
    g.SetKeys({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}, {Color(0, 1, 0), 0.5f}},
              {{1.0f, 0.0f}, {0.0f, 1.0f}});
    Color mid = g.Evaluate(0.25f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.g, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.75f, 1e-5f);
    EXPECT_NEAR(g.Evaluate(2.0f).b, 1.0f, 1e-5f);  // clamped
    g.mode = Gradient::Mode::Fixed;
    // Fixed mode does not blend: 0.25 takes the full red of the key at 0, where blending gave 0.5.
    EXPECT_NEAR(g.Evaluate(0.25f).r, 1.0f, 1e-5f);
    LinearCurve curve{{{0, 1}, {1, 0}}};
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.75f, 1e-5f);
    // A curve without keys gives 1, not 0.
    EXPECT_NEAR(LinearCurve{}.Evaluate(0.3f), 1.0f, 1e-5f);
}

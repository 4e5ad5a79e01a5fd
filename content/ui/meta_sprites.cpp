/*
 * Paints the pictures by stacking distance shapes as layers, the outline first and the marks last.
 * Coordinates are pixels of a 128 x 128 picture with y growing upwards. A sprite is made on the
 * first call and kept in a static, so later calls hand back the same picture. Paint puts the
 * drawing off until the picture is used, which is why the shapes capture their values by copy.
 */
#include "content/ui/meta_sprites.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ui/sprite_paint.h"

namespace Content::Sprites {

namespace {
using engine::Color;
using engine::Vector2;

const Color kWhite = Color::white();
const Color kOutline{0.16f, 0.12f, 0.22f, 1};
const Color kGreen{0.30f, 0.82f, 0.42f, 1};
const Vector2 kMid{64, 64};

// A chevron through three points, as a thick stroke.
UISprite Chevron(const std::string& name, Vector2 a, Vector2 b, Vector2 c) {
    // The smaller of two distances joins the shapes. A radius of 12 gives strokes 24 pixels wide
    // with round ends and a round joint at `b`.
    return Paint(
        name,
        {{[a, b, c](Vector2 p) { return std::min(DSegment(p, a, b, 12), DSegment(p, b, c, 12)); },
          kWhite}});
}

// A level point: a disc of a colour with an outline and what it carries.
UISprite PointWith(const std::string& name, Color disc, Layer mark) {
    // The discs of radius 60 and 54 leave a 6 pixel rim of outline. The mark comes last so that it
    // lies on the disc.
    return Paint(name, {{[](Vector2 p) { return DCircle(p, kMid, 60); }, kOutline},
                        {[](Vector2 p) { return DCircle(p, kMid, 54); }, disc},
                        mark});
}
}  // namespace

UISprite Lock() {
    static UISprite sprite = [] {
        auto shackle = [](Vector2 p) {
            // Taking the absolute distance to the circle turns it into a band 8 pixels to either
            // side, here between radii 18 and 34. Below y 74 the huge value cuts the ring to an
            // arch; the body reaches up to y 78 and hides the cut ends.
            return p.y < 74 ? 1e9f : std::fabs(DCircle(p, {64, 78}, 26)) - 8;
        };
        auto body = [](Vector2 p) { return DBox(p, {64, 46}, {40, 32}, 10); };
        // Subtracting 5 grows the joined shape by 5 pixels. Painted first, it shows only as a
        // border around the white parts.
        return Paint(
            "lock",
            {{[shackle, body](Vector2 p) { return std::min(shackle(p), body(p)) - 5; }, kOutline},
             {shackle, kWhite},
             {body, kWhite},
             {[](Vector2 p) {
                  return DSegment(p, {64, 52}, {64, 38}, 6);
              },
              kOutline}});
    }();
    return sprite;
}

UISprite ArrowLeft() {
    static UISprite sprite = Chevron("arrow left", {82, 22}, {40, 64}, {82, 106});
    return sprite;
}

UISprite ArrowRight() {
    // The left arrow mirrored about x 64: 82 becomes 46 and 40 becomes 88.
    static UISprite sprite = Chevron("arrow right", {46, 22}, {88, 64}, {46, 106});
    return sprite;
}

UISprite Check() {
    static UISprite sprite = Chevron("check", {26, 66}, {54, 38}, {104, 92});
    return sprite;
}

UISprite Boost() {
    // Taking 2 off the distance swells the arrow by 2 pixels and rounds its corners.
    static UISprite sprite = Paint(
        "boost",
        {{[](Vector2 p) {
              return DPolygon(
                         p,
                         {{64, 116}, {110, 66}, {80, 66}, {80, 14}, {48, 14}, {48, 66}, {18, 66}}) -
                     2;
          },
          kWhite}});
    return sprite;
}

UISprite Emblem(int league) {
    static const Color colours[] = {{0.80f, 0.50f, 0.25f, 1}, {0.75f, 0.80f, 0.88f, 1},
                                    {1.00f, 0.78f, 0.18f, 1}, {0.40f, 0.85f, 0.95f, 1},
                                    {0.90f, 0.25f, 0.45f, 1}, {0.55f, 0.40f, 0.95f, 1}};
    constexpr int kCount = sizeof(colours) / sizeof(colours[0]);
    // One slot for each colour, empty until that emblem is first asked for; leagues with the same
    // colour share a picture.
    static UISprite made[kCount];
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. With six colours, league 7 gives 1 and league -1 gives 5.
    const int i = ((league % kCount) + kCount) % kCount;
    if (made[i]) return made[i];
    const Color c = colours[i];
    const Color dark{c.r * 0.65f, c.g * 0.65f, c.b * 0.65f, 1};
    auto shield = [](Vector2 p, float grow) {
        return DPolygon(p, {{64, 6}, {112, 38}, {108, 96}, {64, 122}, {20, 96}, {16, 38}}) - grow;
    };
    const std::vector<Vector2> star = StarPoints({64, 66}, 30, 13);
    // The same shield at three sizes: grown by 4 for the outline, as drawn for the dark edge, and
    // shrunk by 8 for the face, which leaves an 8 pixel dark band.
    made[i] = Paint("emblem " + std::to_string(i),
                    {{[shield](Vector2 p) { return shield(p, 4); }, kOutline},
                     {[shield](Vector2 p) { return shield(p, 0); }, dark},
                     {[shield](Vector2 p) { return shield(p, -8); }, c},
                     {[star](Vector2 p) { return DPolygon(p, star) - 2; }, kWhite}});
    return made[i];
}

UISprite PointDone() {
    static UISprite sprite = PointWith("point done", kGreen,
                                       {[](Vector2 p) {
                                            return std::min(DSegment(p, {36, 66}, {56, 44}, 9),
                                                            DSegment(p, {56, 44}, {94, 84}, 9));
                                        },
                                        kWhite});
    return sprite;
}

UISprite PointCurrent() {
    static UISprite sprite = PointWith("point current", {1.0f, 0.80f, 0.20f, 1},
                                       {[](Vector2 p) { return DCircle(p, kMid, 22); }, kWhite});
    return sprite;
}

}  // namespace Content::Sprites

/*
 * Paints the pictures as stacks of distance shapes that Paint fills from the first layer to the
 * last, so a dark, slightly larger copy of a shape placed before it becomes its outline. Each
 * picture is painted on the first call of its function and kept in a function static; later calls
 * hand out the same shared texture, so changing its pixels would change it wherever it is shown.
 * Coordinates are pixels of the 128 x 128 picture, with y growing upwards. The wedges and wheel
 * segments come from folding the angle around the centre into one repeating sector.
 */
#include "content/ui/reward_sprites.h"

#include <algorithm>
#include <cmath>

#include "content/ui/sprite_paint.h"

namespace Content::Sprites {

namespace {
using engine::Color;
using engine::Vector2;

const Color kInk{0.16f, 0.12f, 0.22f, 1};
const Vector2 kCentre{64, 64};

// The angle of p around the picture's centre, 0..2pi.
float AngleOf(Vector2 p) {
    // atan2 gives -pi..pi; adding pi makes the angle non-negative, because fmod keeps the sign of
    // its input and the folding in Rays and Wheel needs one run from zero.
    return std::atan2(p.y - 64, p.x - 64) + kPi;
}
}  // namespace

UISprite Rays() {
    static UISprite sprite = [] {
        // Twelve soft wedges that fade towards the rim.
        const auto wedge = [](Vector2 p) {
            // Folds the circle into twelve sectors of 30 degrees and measures from the middle of
            // each, so a runs from -15 to 15 degrees.
            const float a = std::fmod(AngleOf(p), kPi / 6) - kPi / 12;
            const float r = Vector2::Distance(p, kCentre);
            // The angle times r is the arc length from the wedge's middle line, which turns the
            // angle into pixels. A wedge reaches 0.11 radians, about 6.3 degrees, to each side, so
            // it widens with r; the second term cuts it off at radius 63.
            return std::max(std::fabs(a) * r - r * 0.11f, r - 63.0f);
        };
        auto texture = Paint("rays", {{wedge, Color::white()}});
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                Color c = texture->GetPixel(x, y);
                const float r = Vector2::Distance({x + 0.5f, y + 0.5f}, kCentre) / 64.0f;
                // Alpha stays whole up to 0.2 of the radius, about 13 pixels, then falls in a
                // straight line: half way out it is 0.7 and at the rim about 0.2.
                c.a *= std::clamp(1.2f - r, 0.0f, 1.0f);
                texture->SetPixel(x, y, c);
            }
        // Paint has applied the texture once already; the faded pixels were set after that and
        // need their own apply.
        texture->Apply();
        return texture;
    }();
    return sprite;
}

UISprite Video() {
    static UISprite sprite =
        Paint("video", {{[](Vector2 p) {
                             // The body spans x 16 to 96, so its right side meets the tip of the
                             // lens triangle at {96, 64}.
                             return DBox(p, {56, 64}, {40, 30}, 10);
                         },
                         Color::white()},
                        {[](Vector2 p) {
                             return DPolygon(p, {{96, 64}, {120, 88}, {120, 40}});
                         },
                         Color::white()},
                        {[](Vector2 p) {
                             return DPolygon(p, {{44, 48}, {44, 80}, {72, 64}});
                         },
                         {0.2f, 0.6f, 0.3f, 1}}});
    return sprite;
}

UISprite Pointer() {
    static UISprite sprite =
        Paint("pointer", {{[](Vector2 p) {
                               // Subtracting 6 from a distance in pixels moves the edge 6 pixels
                               // outwards, which gives the dark rim around the smaller red
                               // triangle drawn next.
                               return DPolygon(p, {{64, 8}, {24, 100}, {104, 100}}) - 6;
                           },
                           kInk},
                          {[](Vector2 p) {
                               return DPolygon(p, {{64, 14}, {30, 96}, {98, 96}});
                           },
                           {1.0f, 0.32f, 0.36f, 1}},
                          {[](Vector2 p) {
                               // The disc reaches y 110, past the dark rim's end at 106, so it
                               // sticks out over the base.
                               return DCircle(p, {64, 92}, 18);
                           },
                           {1.0f, 0.85f, 0.3f, 1}}});
    return sprite;
}

UISprite Sparkle() {
    static UISprite sprite = [] {
        // The corners are worked out once and copied into the layer, whose distance function runs
        // for each of the 16384 pixels.
        const auto star = StarPoints(kCentre, 60, 12, 4);
        return Paint("sparkle",
                     {{[star](Vector2 p) { return DPolygon(p, star); }, Color::white()}});
    }();
    return sprite;
}

UISprite GiftBox() {
    static UISprite sprite =
        Paint("gift", {{[](Vector2 p) {
                            return DBox(p, {64, 48}, {44, 36}, 8) - 4;
                        },
                        kInk},
                       {[](Vector2 p) {
                            return DBox(p, {64, 48}, {44, 36}, 8);
                        },
                        {1.0f, 0.45f, 0.62f, 1}},
                       {[](Vector2 p) {
                            // The lid's rim comes after the box fill, so it draws a dark line
                            // across the box where the lid sits on it.
                            return DBox(p, {64, 90}, {52, 12}, 6) - 4;
                        },
                        kInk},
                       {[](Vector2 p) {
                            return DBox(p, {64, 90}, {52, 12}, 6);
                        },
                        {1.0f, 0.6f, 0.75f, 1}},
                       {[](Vector2 p) {
                            // The ribbon comes after both fills to cross box and lid without a
                            // break. It is 18 wide and ends at y 110, the height of the bow's
                            // centres.
                            return DBox(p, {64, 60}, {9, 50}, 2);
                        },
                        {1.0f, 0.85f, 0.3f, 1}},
                       {[](Vector2 p) {
                            // The smaller of two distances is the union of the shapes. The loops
                            // end at x 60 and begin again at x 68; the ribbon, from 55 to 73,
                            // joins them.
                            return std::min(DCircle(p, {48, 110}, 12), DCircle(p, {80, 110}, 12));
                        },
                        {1.0f, 0.85f, 0.3f, 1}}});
    return sprite;
}

UISprite Wheel() {
    static UISprite sprite = [] {
        const auto wheel = [](Vector2 p) { return DCircle(p, kCentre, 54); };
        const auto segments = [](Vector2 p) {
            // Eight sectors of 45 degrees, measured from their middle: the negative half becomes
            // pink and the other half keeps the gold disc below. At 30 degrees a is 7.5, so that
            // pixel stays gold.
            const float a = std::fmod(AngleOf(p), kPi / 4) - kPi / 8;
            // 1.0 counts as outside, since Paint gives no cover from a distance of 0.5 upwards.
            // Radius 50 leaves a gold rim of 4 pixels on the disc of 54.
            return a < 0 ? DCircle(p, kCentre, 50) : 1.0f;
        };
        return Paint("wheel",
                     {{[wheel](Vector2 p) { return wheel(p) - 6; }, kInk},
                      {wheel, {1.0f, 0.8f, 0.2f, 1}},
                      {segments, {1.0f, 0.45f, 0.62f, 1}},
                      {[](Vector2 p) { return DCircle(p, kCentre, 12); }, Color::white()}});
    }();
    return sprite;
}

UISprite MysterySkin() {
    static UISprite sprite = [] {
        const auto shirt = [](Vector2 p) {
            // Body, two sleeves and shoulders are joined with min into one distance, so the rim
            // layer, which grows it by 5, follows the outer contour and not the seams.
            float d = DBox(p, {64, 52}, {30, 40}, 8);
            d = std::min(d, DPolygon(p, {{34, 92}, {8, 70}, {22, 54}, {40, 66}}));
            d = std::min(d, DPolygon(p, {{94, 92}, {120, 70}, {106, 54}, {88, 66}}));
            d = std::min(d, DBox(p, {64, 88}, {30, 8}, 4));
            // max with a negated distance cuts a shape out: the circle takes the neck from the top
            // edge down to y 86. It has to follow the joins, or a later part would fill the hole
            // again.
            return std::max(d, -DCircle(p, {64, 98}, 12));
        };
        const auto mark = [](Vector2 p) {
            // The absolute distance to a circle, less 5, is a ring: here it covers radius 8 to 18.
            float d = std::fabs(DCircle(p, {64, 64}, 13)) - 5;
            // Keeps only the part of the ring from y 58 upwards. The stem and the dot are joined
            // afterwards because they lie below that line and would be cut away too.
            d = std::max(d, -(p.y - 58));
            d = std::min(d, DSegment(p, {72, 58}, {64, 46}, 5));
            d = std::min(d, DCircle(p, {64, 30}, 6));
            return d;
        };
        return Paint("mystery skin", {{[shirt](Vector2 p) { return shirt(p) - 5; }, kInk},
                                      {shirt, {0.62f, 0.45f, 0.95f, 1}},
                                      {mark, Color::white()}});
    }();
    return sprite;
}

}  // namespace Content::Sprites

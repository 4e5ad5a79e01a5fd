/*
 * Draws each picture from signed distance functions, negative inside a shape and positive outside.
 * Shapes combine by arithmetic: min joins two, max with a negated distance cuts one out,
 * subtracting a number grows the shape, and fabs minus a number leaves a band along the edge.
 * Paint gets a list of such shapes with colours, later entries lying over earlier ones. Every
 * function goes through Cached, so its painting runs on the first call only. Coordinates centre on
 * (64, 64) with y pointing up.
 */
#include "content/ui/ui_sprites.h"

#include "content/ui/sprite_paint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace Content::Sprites {

namespace {
using engine::Color;
using engine::Vector2;

// The static belongs to one instantiation of the template, and each lambda has a type of its own,
// so each picture gets its own slot. Passing plain function pointers of one type would make them
// all share the first sprite made.
template <typename F>
UISprite Cached(F make) {
    static UISprite sprite = make();
    return sprite;
}

const Color kWhite = Color::white();
const Color kOutline{0.16f, 0.12f, 0.22f, 1};
const Vector2 kMid{64, 64};
}  // namespace

// The face sits 3 units above the rim's centre, which makes the rim thicker below: the rim spans y
// 4 to 124 and the face 17 to 117, leaving 13 units at the bottom and 7 at the top.
UISprite Coin() {
    return Cached([] {
        const Color rim{0.86f, 0.55f, 0.08f, 1}, face{1.0f, 0.80f, 0.18f, 1};
        const Color shine{1.0f, 0.93f, 0.55f, 1};
        return Paint("coin", {
                                 {[](Vector2 p) { return DCircle(p, kMid, 60); }, rim},
                                 {[](Vector2 p) {
                                      return DCircle(p, {64, 67}, 50);
                                  },
                                  face},
                                 {[](Vector2 p) {
                                      return DBox(p, {64, 67}, {9, 28}, 8);
                                  },
                                  rim},
                                 {[](Vector2 p) {
                                      return DCircle(p, {46, 88}, 9);
                                  },
                                  shine},
                             });
    });
}

UISprite Gem() {
    return Cached([] {
        const Color dark{0.25f, 0.45f, 0.95f, 1}, light{0.55f, 0.85f, 1.0f, 1};
        return Paint(
            "gem",
            {
                {[](Vector2 p) {
                     return DPolygon(p, {{20, 80}, {40, 104}, {88, 104}, {108, 80}, {64, 20}});
                 },
                 dark},
                {[](Vector2 p) {
                     return DPolygon(p, {{40, 80}, {52, 98}, {76, 98}, {88, 80}, {64, 36}});
                 },
                 light},
            });
    });
}

UISprite Key() {
    return Cached([] {
        const Color gold{1.0f, 0.76f, 0.15f, 1}, glint{1.0f, 0.96f, 0.7f, 1};
        // Joins the bow, the shaft and two teeth, then cuts the hole out of the whole union. At
        // the bow's centre the union gives -28 and the negated hole gives 11, so max returns 11,
        // which is outside.
        auto key = [](Vector2 p) {
            float d = DCircle(p, {40, 84}, 28);
            d = std::min(d, DSegment(p, {56, 68}, {108, 16}, 9));
            d = std::min(d, DSegment(p, {88, 36}, {100, 48}, 8));
            d = std::min(d, DSegment(p, {76, 48}, {86, 58}, 7));
            return std::max(d, -DCircle(p, {40, 84}, 11));
        };
        // The outline is the same shape grown by 4 and lies under the gold, so a 4 unit border
        // shows all round. Growing also narrows the hole from 11 to 7, which gives the hole an
        // outline too.
        return Paint("key", {
                                {[key](Vector2 p) { return key(p) - 4; }, kOutline},
                                {key, gold},
                                {[](Vector2 p) {
                                     return DCircle(p, {30, 98}, 6);
                                 },
                                 glint},
                            });
    });
}

UISprite Star() {
    return Cached([] {
        // The corners are worked out once and captured by value, because the shape function must
        // not refer to a local of this lambda. Subtracting 2 pushes the star's edge outwards by
        // that much.
        const auto points = StarPoints(kMid, 60, 26);
        return Paint("star", {{[points](Vector2 p) { return DPolygon(p, points) - 2; }, kWhite}});
    });
}

UISprite Hand() {
    return Cached([] {
        const Color skin{1.0f, 0.85f, 0.72f, 1};
        // The finger ends at y 112 with a radius of 11, so it reaches 123, and the outline takes
        // it to 127. Lengthening it leaves hardly any room at the top.
        auto hand = [](Vector2 p) {
            float d = DBox(p, {66, 42}, {30, 30}, 18);
            d = std::min(d, DSegment(p, {56, 60}, {56, 112}, 11));
            d = std::min(d, DSegment(p, {36, 50}, {28, 70}, 9));
            return d;
        };
        return Paint("hand", {{[hand](Vector2 p) { return hand(p) - 4; }, kOutline}, {hand, skin}});
    });
}

UISprite Cursor() {
    return Cached([] {
        // Dark-edged, so it reads on white as well as on the sky.
        return Paint(
            "cursor",
            {
                {[](Vector2 p) { return DCircle(p, kMid, 48); }, {0.16f, 0.12f, 0.24f, 0.5f}},
                {[](Vector2 p) { return DCircle(p, kMid, 44); }, {1, 1, 1, 0.45f}},
                {[](Vector2 p) { return DCircle(p, kMid, 32); }, kOutline},
                {[](Vector2 p) { return DCircle(p, kMid, 27); }, kWhite},
            });
    });
}

UISprite Circle() {
    return Cached([] {
        return Paint("circle", {{[](Vector2 p) { return DCircle(p, kMid, 62); }, kWhite}});
    });
}

UISprite Ring() {
    return Cached([] {
        // Half a band of 8 on either side of radius 54 gives a ring from 46 to 62, the same outer
        // edge as Circle.
        return Paint("ring",
                     {{[](Vector2 p) { return std::fabs(DCircle(p, kMid, 54)) - 8; }, kWhite}});
    });
}

UISprite Pause() {
    return Cached([] {
        return Paint(
            "pause",
            {{[](Vector2 p) {
                  return std::min(DBox(p, {44, 64}, {12, 40}, 6), DBox(p, {84, 64}, {12, 40}, 6));
              },
              kWhite}});
    });
}

UISprite Gear() {
    return Cached([] {
        auto gear = [](Vector2 p) {
            float d = DCircle(p, kMid, 40);
            // Eight thick spokes 45 degrees apart; the first ends at (112, 64). They start at the
            // centre, so the hole has to be cut after the loop or they would fill it.
            for (int i = 0; i < 8; ++i) {
                const float a = i * kPi / 4;
                const Vector2 tip{64 + 48 * std::cos(a), 64 + 48 * std::sin(a)};
                d = std::min(d, DSegment(p, kMid, tip, 10));
            }
            return std::max(d, -DCircle(p, kMid, 16));
        };
        return Paint("gear", {{gear, kWhite}});
    });
}

UISprite Home() {
    return Cached([] {
        auto house = [](Vector2 p) {
            float d = DPolygon(p, {{16, 66}, {64, 108}, {112, 66}});
            d = std::min(d, DBox(p, {64, 46}, {34, 30}, 4));
            // The door spans y 14 to 46 while the walls end at 16, so the cut runs through the
            // bottom edge and leaves no sill.
            return std::max(d, -DBox(p, {64, 30}, {10, 16}, 3));
        };
        return Paint("home", {{house, kWhite}});
    });
}

UISprite Music() {
    return Cached([] {
        auto note = [](Vector2 p) {
            float d = DCircle(p, {42, 34}, 16);
            d = std::min(d, DCircle(p, {92, 44}, 16));
            d = std::min(d, DSegment(p, {56, 36}, {56, 106}, 5));
            d = std::min(d, DSegment(p, {106, 46}, {106, 116}, 5));
            d = std::min(d, DSegment(p, {56, 106}, {106, 116}, 8));
            return d;
        };
        return Paint("music", {{note, kWhite}});
    });
}

UISprite Sound() {
    return Cached([] {
        auto speaker = [](Vector2 p) {
            float d = DPolygon(p, {{14, 48}, {14, 80}, {38, 80}, {66, 106}, {66, 22}, {38, 48}});
            const float arc1 = std::fabs(DCircle(p, {60, 64}, 26)) - 5;
            const float arc2 = std::fabs(DCircle(p, {60, 64}, 46)) - 5;
            // Keeps only the part of both arcs that opens to the right: x beyond 64 and a height
            // within 0.9 of the distance from x 60. At (106, 64) the outer arc gives -5 and the
            // wedge about -41, so the point is drawn; at (14, 64) the wedge gives 50 and hides it.
            const float wedge = std::max(64 - p.x, std::fabs(p.y - 64) - (p.x - 60) * 0.9f);
            d = std::min(d, std::max(std::min(arc1, arc2), wedge));
            return d;
        };
        return Paint("sound", {{speaker, kWhite}});
    });
}

UISprite Vibration() {
    return Cached([] {
        auto phone = [](Vector2 p) {
            // A hollow body, 5 units to each side of the box's edge, with two bars on either side.
            // The outer bars are half as long as the inner ones, 20 against 40, so the shaking
            // seems to fade outwards.
            float d = std::fabs(DBox(p, kMid, {24, 42}, 8)) - 5;
            d = std::min(d, DSegment(p, {18, 44}, {18, 84}, 5));
            d = std::min(d, DSegment(p, {110, 44}, {110, 84}, 5));
            d = std::min(d, DSegment(p, {6, 54}, {6, 74}, 4));
            d = std::min(d, DSegment(p, {122, 54}, {122, 74}, 4));
            return d;
        };
        return Paint("vibration", {{phone, kWhite}});
    });
}

UISprite Clock() {
    return Cached([] {
        auto clock = [](Vector2 p) {
            float d = std::fabs(DCircle(p, kMid, 50)) - 7;
            d = std::min(d, DSegment(p, kMid, {64, 98}, 6));
            d = std::min(d, DSegment(p, kMid, {88, 64}, 6));
            return d;
        };
        return Paint("clock", {{clock, kWhite}});
    });
}

UISprite Play() {
    return Cached([] {
        return Paint("play", {{[](Vector2 p) {
                                   return DPolygon(p, {{36, 20}, {36, 108}, {108, 64}}) - 4;
                               },
                               kWhite}});
    });
}

}  // namespace Content::Sprites

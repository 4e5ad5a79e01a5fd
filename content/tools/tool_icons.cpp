/*
 * Paints flat icons from signed distance functions, in which a negative value means inside the
 * shape. Painters append layers, each a distance with a colour, to one list, and later layers
 * cover earlier ones, so the order of pushing is the order of drawing. A skin's icon takes the
 * tool's silhouette first and the ornament after it, then the whole list goes to Paint. Results
 * are kept in statics, so a picture is painted on first request and reused. Shapes are laid out
 * around (64, 64) with y growing upwards.
 */
#include "content/tools/tool_icons.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/tools/tool_looks.h"
#include "content/ui/sprite_paint.h"

namespace Content::Tools {

namespace {
using engine::Color;
using engine::Vector2;
using namespace Content::Sprites;
using Distance = std::function<float(Vector2)>;

const Color kDark{0.16f, 0.12f, 0.22f, 1};

// A shape with a dark outline under it, as the screens' icons are drawn.
void Outlined(std::vector<Layer>& layers, const Distance& d, Color color) {
    // Subtracting 4 from the distance moves the edge out by 4 pixels, so the dark copy shows as a
    // rim. It has to be pushed before the coloured copy or it would cover it. The lambda holds d
    // by value because the layer outlives this call.
    layers.push_back({[d](Vector2 p) { return d(p) - 4; }, kDark});
    layers.push_back({d, color});
}

// A checkerboard of 8-pixel cells inside `area`: the dark cells only.
Distance CheckerCells(Distance area) {
    return [area](Vector2 p) {
        // The parity of column plus row picks the cell: (20, 80) gives 2 + 10 = 12, dark, and (28,
        // 80) gives 3 + 10 = 13, light. Light cells return 1, which counts as outside, so the
        // colour underneath shows through. The casts truncate towards zero, so the pattern is
        // regular only for positive coordinates.
        const bool dark = (static_cast<int>(p.x / 8) + static_cast<int>(p.y / 8)) % 2 == 0;
        return dark ? area(p) : 1.0f;
    };
}

void FinishLine(std::vector<Layer>& l, const ToolSkinDef& s) {
    for (float x : {26.0f, 102.0f})
        Outlined(
            l,
            [x](Vector2 p) {
                // x is copied into the lambda because the layers are evaluated after this loop has
                // ended.
                return DBox(p, {x, 54}, {6, 44}, 3);
            },
            s.primary);
    const Distance banner = [](Vector2 p) { return DBox(p, {64, 88}, {48, 14}, 2); };
    Outlined(l, banner, s.secondary);
    // Uses the banner's own distance, so the dark cells stop at its edge and the secondary colour
    // fills the light ones.
    l.push_back({CheckerCells(banner), {0.13f, 0.13f, 0.13f, 1}});
}

void Scale(std::vector<Layer>& l, const ToolSkinDef& s) {
    Outlined(
        l,
        [](Vector2 p) {
            return DBox(p, {92, 64}, {6, 40}, 3);
        },
        s.accent);
    // Fill and outline are both kDark here, so the display reads as one solid block, 4 pixels
    // larger on each side than the box given.
    Outlined(
        l,
        [](Vector2 p) {
            return DBox(p, {92, 96}, {22, 14}, 5);
        },
        kDark);
    Outlined(
        l,
        [](Vector2 p) {
            return DBox(p, {56, 22}, {44, 10}, 5);
        },
        s.secondary);
    Outlined(
        l,
        [](Vector2 p) {
            return DBox(p, {56, 38}, {38, 6}, 3);
        },
        s.primary);
}

void BoxingRing(std::vector<Layer>& l, const ToolSkinDef& s) {
    Outlined(
        l,
        [](Vector2 p) {
            return DBox(p, {64, 26}, {52, 12}, 4);
        },
        s.primary);
    for (float y : {62.0f, 82.0f})
        Outlined(
            l,
            [y](Vector2 p) {
                return DSegment(p, {20, y}, {108, y}, 3);
            },
            s.accent);
    // Posts come after the ropes and hide their ends at x 20 and 108; the caps then cover the post
    // tops.
    for (float x : {20.0f, 108.0f}) {
        Outlined(
            l,
            [x](Vector2 p) {
                return DBox(p, {x, 62}, {5, 30}, 2);
            },
            s.secondary);
        Outlined(
            l,
            [x](Vector2 p) {
                return DCircle(p, {x, 94}, 8);
            },
            s.accent);
    }
}

void BowlingBall(std::vector<Layer>& l, const ToolSkinDef& s) {
    const Distance ball = [](Vector2 p) { return DCircle(p, {64, 56}, 46); };
    Outlined(l, ball, s.primary);
    // The larger of two distances is the overlap of two shapes: a band from y 37 to 51, cut off at
    // the edge of the ball.
    l.push_back(
        {[ball](Vector2 p) { return std::max(ball(p), std::fabs(p.y - 44) - 7); }, s.secondary});
    for (Vector2 hole : {Vector2{50, 78}, Vector2{66, 84}, Vector2{60, 66}})
        l.push_back({[hole](Vector2 p) { return DCircle(p, hole, 6); }, s.accent});
    l.push_back({[](Vector2 p) { return DCircle(p, {42, 80}, 8); }, {1, 1, 1, 0.35f}});
}

void Trampoline(std::vector<Layer>& l, const ToolSkinDef& s) {
    for (float x : {24.0f, 104.0f})
        Outlined(
            l,
            [x](Vector2 p) {
                // The feet splay away from the middle: the left leg runs from x 24 down to 18, the
                // right one from 104 to 110. Drawn first, the legs have their tops hidden by the
                // bed.
                return DSegment(p, {x, 58}, {x + (x < 64 ? -6 : 6), 12}, 5);
            },
            s.accent);
    Outlined(
        l,
        [](Vector2 p) {
            return DBox(p, {64, 62}, {54, 12}, 12);
        },
        s.secondary);
    l.push_back({[](Vector2 p) { return DBox(p, {64, 64}, {44, 6}, 6); }, s.primary});
}

// Draws over the finished tool, mostly in the upper part of the icon. A name other than the four
// below adds nothing. Paired features are mirrored about x 64 by a side of -1 or 1, so the pig's
// nostrils fall at 58 and 70.
void Ornament(std::vector<Layer>& l, const std::string& ornament) {
    if (ornament == "pig") {
        const Color pink{1.0f, 0.56f, 0.72f, 1};
        for (float side : {-1.0f, 1.0f})
            Outlined(
                l,
                [side](Vector2 p) {
                    return DPolygon(
                        p, {{64 + side * 22, 106}, {64 + side * 44, 124}, {64 + side * 40, 98}});
                },
                pink);
        Outlined(
            l,
            [](Vector2 p) {
                return DBox(p, {64, 104}, {14, 10}, 9);
            },
            pink);
        for (float side : {-1.0f, 1.0f})
            l.push_back({[side](Vector2 p) {
                             return DCircle(p, {64 + side * 6, 104}, 3);
                         },
                         {0.54f, 0.23f, 0.35f, 1}});
    } else if (ornament == "panda") {
        for (float side : {-1.0f, 1.0f})
            Outlined(l,
                     [side](Vector2 p) {
                         return DCircle(p, {64 + side * 34, 112}, 12);
                     },
                     {0.15f, 0.15f, 0.15f, 1});
    } else if (ornament == "frog") {
        for (float side : {-1.0f, 1.0f}) {
            // Three circles stack up for each eye, green, then white, then dark, so their order
            // matters.
            Outlined(l,
                     [side](Vector2 p) {
                         return DCircle(p, {64 + side * 24, 108}, 14);
                     },
                     {0.48f, 0.75f, 0.26f, 1});
            l.push_back({[side](Vector2 p) {
                             return DCircle(p, {64 + side * 24, 110}, 8);
                         },
                         Color::white()});
            l.push_back({[side](Vector2 p) {
                             return DCircle(p, {64 + side * 24, 110}, 4);
                         },
                         kDark});
        }
    } else if (ornament == "crown") {
        Outlined(
            l,
            [](Vector2 p) {
                return DPolygon(
                    p, {{40, 98}, {40, 122}, {52, 110}, {64, 124}, {76, 110}, {88, 122}, {88, 98}});
            },
            {1.0f, 0.76f, 0.1f, 1});
    }
}

using Painter = void (*)(std::vector<Layer>&, const ToolSkinDef&);
// Any name not matched above the last line gets the trampoline, so a new tool needs its own test
// here or it is drawn as one.
Painter PainterOf(const std::string& tool) {
    if (tool == kFinishLine) return FinishLine;
    if (tool == kScale) return Scale;
    if (tool == kBoxingRing) return BoxingRing;
    if (tool == kBowlingBall) return BowlingBall;
    return Trampoline;
}
}  // namespace

UISprite SkinIcon(const ToolDef& tool, const ToolSkinDef& skin) {
    static std::map<std::string, UISprite> painted;
    // The key is built from names alone. A skin whose colours or ornament change while its name
    // stays the same keeps the picture painted first.
    const std::string key = tool.name + "/" + skin.name;
    if (auto it = painted.find(key); it != painted.end()) return it->second;
    std::vector<Layer> layers;
    PainterOf(tool.name)(layers, skin);
    Ornament(layers, skin.ornament);
    return painted[key] = Paint(key, layers);
}

UISprite Padlock() {
    static UISprite sprite = [] {
        std::vector<Layer> l;
        Outlined(l,
                 [](Vector2 p) {
                     // The absolute distance to a circle turns it into a ring: radius 26 with 8 to
                     // either side spans 18 to 34. The body, pushed next, covers the lower half
                     // and leaves the shackle's arch.
                     return std::fabs(DCircle(p, {64, 76}, 26)) - 8;
                 },
                 {0.8f, 0.8f, 0.85f, 1});
        Outlined(l,
                 [](Vector2 p) {
                     return DBox(p, {64, 46}, {38, 30}, 8);
                 },
                 {1.0f, 0.76f, 0.15f, 1});
        l.push_back({[](Vector2 p) {
                         // The smaller of two distances joins the shapes, here a round hole and
                         // the slot below it.
                         return std::min(DCircle(p, {64, 52}, 7), DBox(p, {64, 38}, {4, 10}, 2));
                     },
                     kDark});
        return Paint("padlock", l);
    }();
    return sprite;
}

UISprite Tick() {
    static UISprite sprite = [] {
        std::vector<Layer> l;
        const Distance tick = [](Vector2 p) {
            // Both strokes share the point (54, 40), so they join without a gap.
            return std::min(DSegment(p, {30, 66}, {54, 40}, 10),
                            DSegment(p, {54, 40}, {100, 92}, 10));
        };
        Outlined(l, [](Vector2 p) { return DCircle(p, {64, 64}, 58); }, {0.30f, 0.82f, 0.42f, 1});
        l.push_back({tick, Color::white()});
        return Paint("tick", l);
    }();
    return sprite;
}

}  // namespace Content::Tools

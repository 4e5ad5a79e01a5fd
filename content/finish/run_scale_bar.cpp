// The timing dial of the trampoline finish: a half dial of coloured zones,
// red at both ends and green in the middle, and an arrow swinging between
// 10 and 170 degrees. Angles are about z from the dial's right-hand side.

#include <vector>

#include "content/finish/finish_templates.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/run_widgets/touch_bar.h"
#include "game/ui/run_widgets/ui_runing_scale_bar.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace Content {

namespace {
engine::RectTransform* Node(const char* name, engine::Transform* parent, Vector2 position,
                            Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(5);  // "UI"
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::Image* Fill(engine::RectTransform* rect, Color color) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

struct Zone {
    const char* name;
    Color color;
    float from, to;  // degrees
};

// Symmetric about 90 degrees: the green middle pays most.
const Zone kZones[] = {
    {"Red", Color(0.91f, 0.26f, 0.24f, 1), 0, 30},
    {"Small Yellow", Color(1.0f, 0.82f, 0.3f, 1), 30, 50},
    {"Yellow", Color(1.0f, 0.9f, 0.2f, 1), 50, 65},
    {"Small Green", Color(0.56f, 0.85f, 0.35f, 1), 65, 78},
    {"Green", Color(0.24f, 0.75f, 0.35f, 1), 78, 102},
    {"Small Green", Color(0.56f, 0.85f, 0.35f, 1), 102, 115},
    {"Yellow", Color(1.0f, 0.9f, 0.2f, 1), 115, 130},
    {"Small Yellow", Color(1.0f, 0.82f, 0.3f, 1), 130, 150},
    {"Red", Color(0.91f, 0.26f, 0.24f, 1), 150, 180},
};

void Wedge(engine::Transform* dial, const Zone& zone, float radius) {
    engine::RectTransform* rect = Node(zone.name, dial, {0, 0}, {radius * 2, radius * 2});
    engine::Image* image = Fill(rect, zone.color);
    image->SetFillMethod(engine::Image::FillMethod::Radial360);
    image->SetFillOrigin(engine::Image::RadialRight);
    image->SetFillClockwise(false);
    image->SetFillAmount((zone.to - zone.from) / 360.0f);
    rect->transform()->SetLocalEulerAngles({0, 0, zone.from});
}
}  // namespace

UIRuningScaleBar* BuildRunScaleBar(engine::Transform* touchBar) {
    // In the upper part of the touch bar, above its words.
    engine::RectTransform* root = Node("Run Scale Bar", touchBar, {0, 130}, {520, 260});
    auto* bar = root->gameObject()->AddComponent<UIRuningScaleBar>();
    engine::RectTransform* dial = Node("Dial", root->transform(), {0, -110}, {0, 0});
    for (const Zone& zone : kZones)
        Wedge(dial->transform(), zone, 240.0f);
    Fill(Node("Hub", dial->transform(), {0, 0}, {70, 70}), Color(0.12f, 0.1f, 0.18f, 1))
        ->SetCornerRadius(35);

    // The arrow points along +x at 0 degrees, from the hub outwards.
    engine::RectTransform* pivot = Node("Arrow Pivot", dial->transform(), {0, 0}, {0, 0});
    Fill(Node("Arrow", pivot->transform(), {0, 0}, {230, 18}, {0.0f, 0.5f}),
         Color(0.12f, 0.1f, 0.18f, 1))
        ->SetCornerRadius(9);
    bar->pointToRotation = pivot;
    bar->arrow = pivot;
    bar->maxAngle = 170.0f;
    bar->minAngle = 10.0f;
    bar->startAwake = true;
    // [upper, lower] on the side up to 85 degrees, then [upper, lower] above it.
    bar->rangeRed = {30, -1, 361, 150};
    bar->rangeSmallYellow = {50, 30, 150, 130};
    bar->rangeYellow = {65, 50, 130, 115};
    bar->rangeSmallGreen = {78, 65, 115, 102};
    bar->rangeGreen = {86, 78, 102, 84.9f};
    pivot->transform()->SetLocalEulerAngles({0, 0, bar->minAngle});

    // The tap hint between the dial and the words, gone at the first tap: a
    // dark dot on the bar's light back.
    engine::RectTransform* hint = Node("Touch Hint", root->transform(), {-125, -170}, {250, 50});
    engine::Image* slider =
        Fill(Node("Hand", hint->transform(), {0, 0}, {50, 50}), Color(0.16f, 0.12f, 0.24f, 0.8f));
    slider->SetCornerRadius(25);
    hint->gameObject()->AddComponent<TouchBar>()->slider = slider;
    return bar;
}

}  // namespace Content

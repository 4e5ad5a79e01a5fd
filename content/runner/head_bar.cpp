#include "content/runner/head_bar.h"

#include <algorithm>

#include "content/ui/ui_style.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/gameplay/progress_bar.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Vector2;
using engine::Vector3;
namespace Style = Content::UIStyle;

namespace Content {

namespace {

// Canvas units; a hundred make one world unit, so the bar is about as wide
// as the runner's shoulders.
constexpr float kWorldPerUnit = 0.01f;
constexpr Vector2 kSize{210, 92};
constexpr Vector2 kTrack{182, 28};
constexpr float kInset = 4;
// About the screen pixels a canvas unit covers at the run camera's distance
// on a 960-pixel-high screen, so text is baked sharp without wasting atlas
// space and soft edges stay about a pixel wide.
constexpr float kPixelsPerUnitAt960 = 0.8f;

const Color kBacking{0.10f, 0.08f, 0.20f, 0.70f};
const Color kTrackColor{0.06f, 0.05f, 0.12f, 0.85f};

engine::Slider* FatnessSlider(engine::Transform* parent) {
    Image* track = Style::Panel("Slider", parent, Style::kBottom, {0, kTrack.y * 0.5f + 10}, kTrack,
                                kTrackColor, kTrack.y * 0.5f, false);
    track->SetRaycastTarget(false);
    engine::RectTransform* area = Style::Fill("Fill Area", Style::T(track));
    area->SetSizeDelta({-kInset * 2, -kInset * 2});
    engine::RectTransform* fillRect = Style::Fill("Fill", Style::T(area));
    Image* fill = fillRect->gameObject()->AddComponent<Image>();
    fill->SetColor(Style::kOrange);
    fill->SetCornerRadius((kTrack.y - kInset * 2) * 0.5f);
    fill->SetRaycastTarget(false);
    // A lighter band along the top reads as a glossy tube.
    Image* gloss = Style::Panel("Gloss", Style::T(fill), Style::kTop, {0, -4},
                                {0, (kTrack.y - kInset * 2) * 0.3f}, {1, 1, 1, 0.35f}, 3, false);
    gloss->rectTransform()->SetAnchors({0, 1}, {1, 1});
    gloss->rectTransform()->SetSizeDelta({-10, (kTrack.y - kInset * 2) * 0.3f});
    gloss->SetRaycastTarget(false);

    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->SetRange(0.0f, 1.0f);
    slider->SetInteractable(false);
    slider->SetFillRect(fillRect);
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

}  // namespace

ProgressBar* BuildHeadBar(GameObject& runner) {
    GameObject* go = GameObject::Create("Head Bar", &runner.transform());
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    canvas->dynamicPixelsPerUnit =
        std::max(kPixelsPerUnitAt960 * engine::Screen::height() / 960.0f, 0.5f);
    canvas->rectTransform()->SetSizeDelta(kSize);
    go->transform().SetLocalPosition(Vector3(0, 3.0f, 0));
    go->transform().SetLocalScale(Vector3::one() * kWorldPerUnit);

    auto* bar = go->AddComponent<ProgressBar>();
    bar->canvasGroup = Style::Group(go, 1.0f, false);
    Image* backing =
        Style::Panel("Backing", Style::T(go), Style::kCentre, {0, 0}, kSize, kBacking, 26, false);
    backing->SetRaycastTarget(false);
    bar->textBodyType = Style::Label("Body Type", Style::T(go), Style::kTop, {0, -26}, {200, 44},
                                     "Very Skinny", 36);
    bar->slider = FatnessSlider(Style::T(go));
    go->SetLayerRecursively(runner.layer());
    return bar;
}

}  // namespace Content

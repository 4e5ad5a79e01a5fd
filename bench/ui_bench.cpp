// The user interface: one frame's layout pass and drawing, and a raycast,
// for a shop-like screen: a scroll area holding a grid of 60 slots, each a
// rounded card with a drop shadow, an icon and an outlined price text; and
// the rebuild of a small world-space canvas (a head bar: backing, outlined
// name, slider) as the scene camera asks for it every frame.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/world_canvas.h"

namespace {

using namespace engine;

// Times the interface on two screens built in code: a shop page, for layout with drawing and for a
// raycast, and a small world-space bar whose slider moves each frame. Element makes an object with
// a sized RectTransform under a parent, and the builders hang images, texts and groups on it. In
// each frame layout runs before the draw list or mesh is made, because drawing takes its positions
// from the laid-out rectangles. The benchmarks reset the runtime at both ends, so no screen
// carries over into the next.
RectTransform* Element(const char* name, Transform* parent, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
}

Canvas* BuildShop() {
    Runtime::ResetForTests();
    Screen::SetSize(1080, 1920);
    GameObject* root = GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    RectTransform* view = Element("scroll", &root->transform(), {1000, 1400});
    view->gameObject()->AddComponent<Image>()->SetColor({0.9f, 0.95f, 1, 1});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Element("content", &view->gameObject()->transform(), {1000, 100});
    // Anchors and pivot both sit at the top centre, so when the content grows taller it extends
    // downward from the top edge of the scroll area.
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    // Three columns take 3 * 300 + 2 * 20 = 940 of the 1000 width. Sixty slots make 20 rows, which
    // need 20 * 360 + 19 * 20 = 7580 in height.
    grid->cellSize = {300, 360};
    grid->spacing = {20, 20};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    // Replaces the placeholder height of 100 with the height the grid asks for, far more than the
    // 1400 of the view, so most slots lie outside it.
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    scroll->SetContent(content);
    for (int i = 0; i < 60; ++i) {
        RectTransform* slot = Element("slot", &content->gameObject()->transform(), {300, 360});
        auto* card = slot->gameObject()->AddComponent<Image>();
        card->SetCornerRadius(28);
        card->SetShadowEnabled(true);
        // A corner radius of 90 on a 180 square makes the icon a full circle.
        Element("icon", &slot->gameObject()->transform(), {180, 180})
            ->gameObject()
            ->AddComponent<Image>()
            ->SetCornerRadius(90);
        RectTransform* label = Element("price", &slot->gameObject()->transform(), {260, 60});
        label->SetAnchoredPosition({0, -130});
        auto* text = label->gameObject()->AddComponent<Text>();
        // Prices run from 250 to 15000, so the labels differ in both digits and length.
        text->SetText(std::to_string(250 * (i + 1)));
        text->SetBold(true);
        text->SetFontSize(44);
        text->SetOutlineWidth(3);
        text->SetAlignment(TextAnchor::MiddleCenter);
    }
    // This pass and the draw build after it are the untimed first frame; they also give the
    // raycast benchmark placed rectangles to test.
    UI::UpdateLayout();
    UI::BuildDrawLists(false);  // bakes the atlas once
    return canvas;
}

void BM_UIFrameShopScreen(benchmark::State& state) {
    Canvas* canvas = BuildShop();
    for (auto _ : state) {
        // Nothing changes between iterations, so this is the cost of a frame in which the shop
        // stands still.
        UI::UpdateLayout();
        UI::BuildDrawLists(false);
        benchmark::DoNotOptimize(canvas->drawList().vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(canvas->drawList().vertices.size());
    Runtime::ResetForTests();
}
BENCHMARK(BM_UIFrameShopScreen)->Unit(benchmark::kMicrosecond);

void BM_UIRaycastShopScreen(benchmark::State& state) {
    BuildShop();
    // The point is the centre of the 1080 by 1920 screen, which falls within the scroll area. No
    // layout runs in the loop, so the lookup is timed alone.
    for (auto _ : state)
        benchmark::DoNotOptimize(EventSystem::RaycastAll({540, 960}));
    Runtime::ResetForTests();
}
BENCHMARK(BM_UIRaycastShopScreen)->Unit(benchmark::kMicrosecond);

void BM_UIWorldCanvasHeadBar(benchmark::State& state) {
    Runtime::ResetForTests();
    Screen::SetSize(1080, 1920);
    GameObject* go = GameObject::Create("Head Bar");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    canvas->rectTransform()->SetSizeDelta({210, 92});
    // Sizes stay in canvas units and the scale brings them to world size: 210 by 92 becomes 2.1 by
    // 0.92.
    go->transform().SetLocalScale(Vector3::one() * 0.01f);
    Element("backing", &go->transform(), {210, 92})
        ->gameObject()
        ->AddComponent<Image>()
        ->SetCornerRadius(26);
    auto* text = Element("name", &go->transform(), {200, 44})->gameObject()->AddComponent<Text>();
    text->SetText("Very Skinny");
    text->SetBold(true);
    text->SetFontSize(36);
    text->SetOutlineWidth(2.5f);
    RectTransform* track = Element("track", &go->transform(), {182, 28});
    track->gameObject()->AddComponent<Image>()->SetCornerRadius(14);
    RectTransform* fill = Element("fill", &track->gameObject()->transform(), {0, 0});
    fill->gameObject()->AddComponent<Image>()->SetCornerRadius(10);
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    // The renderer is not added here, so this relies on the canvas set-up above having attached
    // one; the loop uses the pointer without a check.
    auto* renderer = go->GetComponent<WorldCanvasRenderer>();
    float value = 0;
    for (auto _ : state) {
        // Climbs by 0.01 and restarts from 0 after reaching 1, a cycle of about a hundred frames.
        // The fill therefore differs from frame to frame, and the rebuild has a real change to
        // take in.
        value = value >= 1 ? 0 : value + 0.01f;
        slider->SetValueWithoutNotify(value);
        // Runs between the new value and the rebuild so that the mesh is made from the moved fill;
        // it is given this canvas's object alone.
        UI::UpdateLayout(*go);
        renderer->Rebuild();
        benchmark::DoNotOptimize(renderer->mesh().vertices.data());
    }
    // Read after the loop, so it gives the size of the last mesh built.
    state.counters["vertices"] = static_cast<double>(renderer->mesh().vertices.size());
    Runtime::ResetForTests();
}
BENCHMARK(BM_UIWorldCanvasHeadBar)->Unit(benchmark::kMicrosecond);

}  // namespace

/*
 * Works out where a finger must land to press a control of the screen now up, in screen pixels.
 * Each lookup first makes sure its screen is up, then usually hands the control to SpotOf, which
 * returns a point only if a press there would reach it. The advertisement's close button is the
 * exception: its place comes from the placeholder's own layout. An empty answer means there is
 * nothing to press at this moment. Nothing is pressed here and no state is kept between calls.
 */
#include "screen_controls.h"

#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/services/local_ad_provider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "game/core/loading.h"
#include "game/ui/ui_failed.h"
#include "game/ui/ui_finish.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_press_area.h"
#include "game/ui/ui_rate_us.h"
#include "game/ui/ui_revive_screen.h"
#include "game/ui/ui_start.h"

namespace ScreenControls {

using engine::Vector2;

bool Shown(const UIScreen* screen) {
    // A screen on its way out is still active, so hiding counts as gone.
    if (!screen || !screen->gameObject()->activeInHierarchy() || screen->hiding()) return false;
    // Without a canvas there is no fade to wait for; with one, an alpha of 0.5 halfway through a
    // fade is still not shown.
    return !screen->canvas || (screen->canvas->interactable() && screen->canvas->alpha() > 0.95f);
}

// A field or a label drawn over a large control would take the tap instead.
std::optional<Vector2> SpotOf(const engine::Component* c) {
    if (!c || !c->gameObject()->activeInHierarchy()) return std::nullopt;
    engine::GroupState groups = engine::GroupStateOf(*c->gameObject());
    if (!groups.interactable || !groups.blocksRaycasts || groups.alpha < 0.95f) return std::nullopt;
    auto* rect = c->GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    // The rectangle is read right after this, so pending layout changes must be applied first.
    engine::UI::UpdateLayout();
    engine::Rect area = rect->screenRect();
    constexpr size_t kSpots = 7;
    // Fractions of the control's rectangle, centre first. For a control at (100, 400) of 200 by
    // 100, the fourth spot is (160, 450).
    const Vector2 spots[kSpots] = {{0.5f, 0.5f}, {0.5f, 0.3f},  {0.5f, 0.7f}, {0.3f, 0.5f},
                                   {0.7f, 0.5f}, {0.5f, 0.15f}, {0.5f, 0.85f}};
    Vector2 at[kSpots];
    for (size_t i = 0; i < kSpots; ++i)
        at[i] = {area.x + area.width * spots[i].x, area.y + area.height * spots[i].y};
    // Most controls looked for are still covered (by a screen fading out, a
    // panel over them): all the spots are tried in one walk.
    engine::GameObject* topmost[kSpots];
    engine::UI::RaycastTopmost(at, kSpots, topmost);
    // The topmost object may be a label inside the control, so descendants count as hits. The
    // earliest spot in the list wins.
    for (size_t i = 0; i < kSpots; ++i)
        if (topmost[i] && topmost[i]->transform().IsChildOf(c->transform())) return at[i];
    return std::nullopt;
}

namespace {
// A button that is covered or disabled is passed over for the next one under `root`.
std::optional<Vector2> ButtonIn(const engine::GameObject* root) {
    if (!root) return std::nullopt;
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>())
        if (b->IsInteractable())
            if (auto at = SpotOf(b)) return at;
    return std::nullopt;
}
}  // namespace

std::optional<Vector2> StartControl() {
    auto* start = UIManager::GetModule<HC::Core::UIStart>();
    if (!Shown(start)) return std::nullopt;
    for (UIPressArea* area : start->gameObject()->GetComponentsInChildren<UIPressArea>())
        if (auto at = SpotOf(area)) return at;
    return std::nullopt;
}

std::optional<Vector2> DoneControl() {
    if (auto* finish = UIManager::GetModule<UIFinish>(); Shown(finish) && finish->doneButtonGroup)
        if (auto at = ButtonIn(finish->doneButtonGroup->gameObject())) return at;
    if (auto* failed = UIManager::GetModule<UIFailed>(); Shown(failed) && failed->doneButtonGroup)
        if (auto at = ButtonIn(failed->doneButtonGroup->gameObject())) return at;
    return std::nullopt;
}

std::optional<Vector2> ReviveControl() {
    auto* revive = UIManager::GetModule<UIReviveScreen>();
    // SpotOf looks at the groups, not at the button's own state, so that is checked here.
    if (!Shown(revive) || !revive->reviveButton || !revive->reviveButton->IsInteractable())
        return std::nullopt;
    return SpotOf(revive->reviveButton);
}

std::optional<Vector2> ReviveDecline() {
    auto* revive = UIManager::GetModule<UIReviveScreen>();
    if (!Shown(revive) || !revive->noThanks) return std::nullopt;
    auto* button = revive->noThanks->GetComponent<engine::Button>();
    if (!button || !button->IsInteractable()) return std::nullopt;
    return SpotOf(button);
}

std::optional<Vector2> RateUsAnswer() {
    auto* rate = UIManager::GetModule<UIRateUs>();
    if (!Shown(rate) || rate->stars.size() < 4) return std::nullopt;
    // Answering takes two presses: the fourth star while the rating is 0, then the rate button
    // once it is set.
    if (rate->rating == 0) {
        // The lit star shows over its dim back, which takes the press.
        engine::Transform* back = rate->stars[3]->transform()->parent();
        return back ? ButtonIn(back->gameObject()) : std::nullopt;
    }
    return rate->rateUsButton ? SpotOf(rate->rateUsButton) : std::nullopt;
}

std::optional<Vector2> ConsentAccept() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    auto* loading = scene ? scene->FindObjectOfType<HC::Core::Loading>() : nullptr;
    if (!loading || !loading->waitForGdpr || !loading->gdpr) return std::nullopt;
    for (engine::Button* b : loading->gdpr->gameObject()->GetComponentsInChildren<engine::Button>())
        if (b->gameObject()->name() == "Accept") return SpotOf(b);
    return std::nullopt;
}

namespace {
const engine::AdPlaceholder* Placeholder() {
    // With another kind of provider the cast gives null, so no advertisement is reported.
    auto* local = dynamic_cast<engine::LocalAdProvider*>(engine::AdMediation::current());
    return local && local->placeholder().visible() ? &local->placeholder() : nullptr;
}
}  // namespace

bool AdShowing() {
    return Placeholder() != nullptr;
}

std::optional<Vector2> AdClose() {
    const engine::AdPlaceholder* ad = Placeholder();
    // AdShowing can be true while this is still empty, until the placeholder allows closing.
    if (!ad || !ad->canClose()) return std::nullopt;
    return ad->LayoutFor(float(engine::Screen::width()), float(engine::Screen::height()))
        .closeButton.center();
}

}  // namespace ScreenControls

/*
 * Drives the screen effects with routines that pace the work and tweens that move the objects.
 * FlyCoins starts a routine that makes coins one by one and hands each to Launch, while FlyObject
 * calls Launch directly for a single object. Text counts and highlight runs are routines of their
 * own. Work that spans frames holds its targets through Ref or shared state and checks them after
 * each wait, since a screen can close halfway.
 */
#include "game/ui/ui_effects.h"

#include <cmath>
#include <memory>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"

using engine::Ease;
using engine::GameObject;
using engine::RectTransform;
using engine::Ref;
using engine::Routine;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

namespace {
// Radius of the random shift of each middle point, which spreads the coins of one flight over
// different arcs.
constexpr float kMiddleScatter = 65.0f;
constexpr float kFlightDepth = -300.0f;
constexpr float kCoinInterval = 0.01f;

Vector2 Scatter(float radius) {
    Vector2 p = engine::Random::insideUnitCircle();
    return {p.x * radius, p.y * radius};
}

// The references are checked again for every coin, so the rest of the flight is dropped once the
// component, the source or the target is gone.
Routine CoinFlight(Ref<UIEffects> self, Ref<RectTransform> start, Ref<RectTransform> end, int shown,
                   UISprite sprite, float midPoint, std::optional<Vector3> middleOffset,
                   float startOffset,
                   std::function<void(GameObject*, Vector2, Vector2, Vector2)> launch) {
    for (int i = 0; i < shown; ++i) {
        UIEffects* effects = self.get();
        if (!effects || !start || !end) co_return;
        GameObject* coin = engine::Instantiate(*effects->UICoin, effects->transform());
        ApplySprite(coin->GetComponent<engine::Image>(), sprite);
        coin->SetActive(true);
        auto* rt = coin->GetComponent<RectTransform>();
        rt->Sync();
        // Both ends are measured anew for each coin, so later coins follow a source or icon that
        // has moved.
        const Vector2 from = UIEffects::SwitchToRectangle(start.get(), rt) + Scatter(startOffset);
        const Vector2 to = UIEffects::SwitchToRectangle(end.get(), rt);
        // Unclamped, so midPoint may lie outside 0 to 1: between x 0 and 100, a value of 0.1 gives
        // 10 and -0.2 gives -20, a swing back before the flight. The random shift is added on top.
        Vector2 middle = Vector2::LerpUnclamped(from, to, midPoint) + Scatter(kMiddleScatter);
        if (middleOffset) middle = middle + Vector2{middleOffset->x, middleOffset->y};
        launch(coin, from, middle, to);
        co_await engine::WaitForSeconds(kCoinInterval);
    }
}

Routine CountText(Ref<engine::Text> text, int from, int to, float time, std::string suffix,
                  std::string prefix) {
    float t = 0.0f;
    for (;;) {
        co_await engine::NextFrame{};
        engine::Text* widget = text.get();
        if (!widget) co_return;
        // A time of zero or less jumps to the end on the first frame instead of dividing by zero.
        t = time > 0.0f ? t + engine::Time::deltaTime() / time : 1.0f;
        // From 10 to 20 at t 0.25 the value is 12.5, shown as 13 because lround rounds halves away
        // from zero. The clamp stops a long last frame from overshooting the target.
        const float value =
            static_cast<float>(from) + static_cast<float>(to - from) * engine::Mathf::Clamp01(t);
        widget->SetText(prefix + std::to_string(std::lround(value)) + suffix);
        if (t >= 1.0f) co_return;
    }
}

// State shared by two parties: the routine owns it and reads delay, while a tween started in
// PlayHighlightRun raises delay.
struct HighlightRun {
    std::vector<std::function<void()>> highlights;
    std::function<void()> onComplete;
    float maxDelay = 0.0f;
    float delay = 0.0f;
};

Routine RunHighlights(std::shared_ptr<HighlightRun> run) {
    // An empty list has to leave here, because the loop below waits only inside its pass over the
    // items.
    if (run->highlights.empty()) {
        if (run->onComplete) run->onComplete();
        co_return;
    }
    for (;;) {
        for (auto& highlight : run->highlights) {
            highlight();
            engine::Haptics::Light();
            co_await engine::WaitForSeconds(run->delay);
        }
        // Tested only after a full pass, so the run ends on the last item. The small margin
        // absorbs float error in the tweened delay.
        if (run->delay >= run->maxDelay - 1e-4f) {
            if (run->onComplete) run->onComplete();
            co_return;
        }
    }
}
}  // namespace

void UIEffects::OnDestroy() {
    // Leaves the pointer alone when another component has taken over as the instance.
    if (instance == this) instance = nullptr;
}

// The steps lie at 10, 40 and 500: 39 coins show 10, 40 show 15 and 500 show 25.
int UIEffects::ShownCoins(int coinsCount) {
    if (coinsCount <= 0) return 0;
    if (coinsCount < 10) return coinsCount;
    if (coinsCount < 40) return 10;
    if (coinsCount < 500) return 15;
    return 25;
}

// Finds the centre of the source in the target's local space, then moves the target by that offset
// less its own pivot-to-centre distance, so that the centres meet whatever the pivot. With the
// target at (0, 0), a local point of (200, 0) and a pivot-to-centre of (50, 50), the result is
// (150, -50). A missing rectangle gives zero, and a failed conversion gives the target's present
// position.
Vector2 UIEffects::SwitchToRectangle(RectTransform* from, RectTransform* to) {
    if (!from || !to) return {};
    const engine::Rect fr = from->rect();
    const Vector3 centre = from->transform()->TransformPoint({fr.center().x, fr.center().y, 0});
    Vector2 local;
    if (!to->ScreenPointToLocal({centre.x, centre.y}, local)) return to->anchoredPosition();
    const Vector2 pivotToCentre = to->rect().center();
    return to->anchoredPosition() + local - pivotToCentre;
}

Vector2 UIEffects::ScreenToFlightSpace(Vector2 screen) const {
    auto* rt = GetComponent<RectTransform>();
    Vector2 local;
    if (!rt || !rt->ScreenPointToLocal(screen, local)) return screen;
    // Measured from the centre of the rectangle rather than from its pivot.
    return local - rt->rect().center();
}

GameObject* UIEffects::MakeCoin(const UISprite& sprite) {
    GameObject* coin = engine::Instantiate(*UICoin, transform());
    ApplySprite(coin->GetComponent<engine::Image>(), sprite);
    coin->SetActive(true);
    coin->GetComponent<RectTransform>()->Sync();
    return coin;
}

void UIEffects::Launch(GameObject* coin, Vector2 start, Vector2 middle, Vector2 end, float duration,
                       float manualRotation, bool punch) {
    auto* rt = coin->GetComponent<RectTransform>();
    engine::Transform* t = &coin->transform();
    rt->SetAnchoredPosition(start);
    // The tweened vector joins two sources: x and y are the anchored position, z is the local
    // depth. The setter writes the anchored position first and then reads the local position back,
    // so changing z keeps the new x and y.
    auto get = [rt] {
        const Vector2 p = rt->anchoredPosition();
        return Vector3{p.x, p.y, rt->transform()->localPosition().z};
    };
    auto set = [rt](Vector3 v) {
        rt->SetAnchoredPosition({v.x, v.y});
        Vector3 local = rt->transform()->localPosition();
        local.z = v.z;
        rt->transform()->SetLocalPosition(local);
    };
    Ref<GameObject> ref(coin);
    Tweens::Sequence()
        .Append(Tweens::To<Vector3>(get, set, {middle.x, middle.y, kFlightDepth}, duration * 0.33f)
                    .SetEase(Ease::OutQuint))
        .Append(Tweens::To<Vector3>(get, set, {end.x, end.y, 0.0f}, duration * 0.77f)
                    .SetEase(Ease::InQuint))
        .OnComplete([ref] {
            // The object is switched off, not destroyed, so the pointer returned by FlyObject is
            // not ended by the landing.
            if (GameObject* c = ref.get()) c->SetActive(false);
            engine::Haptics::Light();
        })
        .SetTarget(rt);
    if (auto* image = coin->GetComponent<engine::Image>()) {
        image->SetAlpha(0.0f);
        engine::UITweens::Fade(image, 1.0f, 0.15f);
    }
    // Zero means a random spin of up to two turns either way, so a flight without spin cannot be
    // asked for with 0.
    const float angle =
        manualRotation != 0.0f ? manualRotation : engine::Random::Range(-720.0f, 720.0f);
    Tweens::LocalRotate(t, Vector3{0, 0, angle}, duration, engine::RotateMode::FastBeyond360);
    if (punch) Tweens::PunchScale(t, Vector3{1.2f, 1.2f, 1.2f}, 1.0f, 1, 1.0f);
}

void UIEffects::FlyCoins(RectTransform* startRect, RectTransform* endRect, int coinsCount,
                         float duration, const UISprite& customSprite, float midPoint,
                         std::optional<Vector3> middleOffset, float startOffset,
                         float manualRotation) {
    const int shown = ShownCoins(coinsCount);
    if (shown == 0 || !UICoin || !startRect || !endRect) return;
    engine::Transform* icon = endRect->transform();
    Tweens::Kill(icon, true);  // a punch still running would leave the icon grown
    // With a duration of 1 second the icon starts to punch at 0.975, just before the first coin
    // arrives at about 1.1.
    Tweens::PunchScale(icon, Vector3{0.2f, 0.2f, 0.2f}, 1.5f, 10, 1.0f).SetDelay(duration * 0.975f);
    engine::Haptics::Light();
    Ref<UIEffects> self(this);
    // CoinFlight stands outside the class, so it reaches the private Launch through this function.
    auto launch = [self, duration, manualRotation](GameObject* coin, Vector2 from, Vector2 middle,
                                                   Vector2 to) {
        if (UIEffects* e = self.get())
            e->Launch(coin, from, middle, to, duration, manualRotation, true);
    };
    StartRoutine(CoinFlight(self, Ref<RectTransform>(startRect), Ref<RectTransform>(endRect), shown,
                            customSprite, midPoint, middleOffset, startOffset, launch));
}

GameObject* UIEffects::FlyObject(RectTransform* endRect, float duration, const UISprite& sprite,
                                 Vector2 startPos, float manualRotation) {
    if (!UICoin || !endRect) return nullptr;
    engine::Haptics::Light();
    GameObject* object = MakeCoin(sprite);
    auto* rt = object->GetComponent<RectTransform>();
    rt->SetSizeDelta({50, 50});
    if (auto* image = object->GetComponent<engine::Image>()) image->SetPreserveAspect(true);
    // Measured after the size is set, because the result depends on the object's own rectangle.
    const Vector2 end = SwitchToRectangle(endRect, rt);
    const Vector2 middle = Vector2::LerpUnclamped(startPos, end, 0.1f) + Scatter(kMiddleScatter);
    Launch(object, startPos, middle, end, duration, manualRotation, true);
    return object;
}

void UIEffects::TextCounter(engine::Text* text, int from, int to, float time,
                            const std::string& additionalText,
                            const std::string& additionalStartText) {
    if (!text) return;
    auto running = counters_.find(text);
    // Two counts on one text would overwrite each other every frame, so the earlier routine is
    // stopped first. The map uses the text's address only as a key.
    if (running != counters_.end()) StopRoutine(running->second);
    counters_[text] = StartRoutine(
        CountText(Ref<engine::Text>(text), from, to, time, additionalText, additionalStartText));
}

void UIEffects::PlayHighlightRun(std::vector<std::function<void()>> highlights,
                                 std::function<void()> onComplete, float pickAnimationMaxDelay,
                                 float addDurationPerItem, float pickAnimationMaxDuration,
                                 Ease curve) {
    auto run = std::make_shared<HighlightRun>();
    run->highlights = std::move(highlights);
    run->onComplete = std::move(onComplete);
    run->maxDelay = pickAnimationMaxDelay;
    // Counted from the run, since the parameter has been moved from by now.
    const int count = static_cast<int>(run->highlights.size());
    // Ten items at 0.3 seconds each ask for 3 seconds, and a maximum of 2 cuts that to 2. This is
    // how long the delay takes to grow, not the length of the whole run, which still completes its
    // current pass.
    const float duration =
        count == 1 ? 0.1f
                   : engine::Mathf::Clamp(addDurationPerItem * static_cast<float>(count), 0.0f,
                                          pickAnimationMaxDuration);
    run->delay = 0.0f;
    // The tween holds the run weakly, so it does nothing once the routine has finished and
    // released it.
    std::weak_ptr<HighlightRun> weak = run;
    Tweens::Virtual(0.1f, pickAnimationMaxDelay, duration,
                    [weak](float v) {
                        if (auto r = weak.lock()) r->delay = v;
                    })
        .SetEase(curve)
        .SetTarget(this);
    StartRoutine(RunHighlights(run));
}

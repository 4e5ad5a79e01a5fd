/*
 * Runs the looping tween animations that show the player how to tap, drag and swipe. The click,
 * swipe and infinity hints set the running flag, show their canvas group and start a loop. HideAll
 * returns at once unless that flag is set; otherwise it fades the groups out and kills the loops.
 * Two loops are kept in members, the others are reached through their tween target, so a loop must
 * keep the target that HideAll kills.
 */
#include "game/ui/ui_tutorial.h"

#include <vector>

#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/user.h"

using engine::Ease;
using engine::LoopType;
using engine::Ref;
using engine::Tweens;
using engine::UITweens;
using engine::Vector2;
using engine::Vector3;

namespace HC::Core {

namespace {
const Vector2 kInfinityRest{52.2f, -56.5f};

// The angle is absolute, not added to the current one. The tween runs on the Transform, not the
// RectTransform, which is why stopping a swipe kills the tweens of both.
engine::Tween TurnTo(engine::RectTransform* rt, float degrees, float duration) {
    return Tweens::LocalRotate(rt->transform(), Vector3{0, 0, degrees}, duration);
}

// Alpha drops to 0 at once, so the fade starts from nothing even when the group was half visible.
engine::Tween FadeIn(engine::CanvasGroup* group, float duration) {
    group->SetAlpha(0.0f);
    return UITweens::Fade(group, 1.0f, duration);
}
}  // namespace

void UITutorial::Awake() {
    if (!hideOnClick || !User::instance) return;
    // Nothing here removes the handler, so it may outlive this overlay; it holds a Ref and checks
    // it instead of capturing this.
    Ref<UITutorial> self(this);
    User::instance->onGameRunned += [self] {
        if (UITutorial* t = self.get()) t->HideAll();
    };
}

engine::CanvasGroup* UITutorial::swipeGroup() const {
    if (!cursorSwipe || !cursorSwipe->transform()->parent()) return nullptr;
    return cursorSwipe->transform()->parent()->gameObject()->GetComponent<engine::CanvasGroup>();
}

engine::Image* UITutorial::swipeImage() const {
    return cursorSwipe ? cursorSwipe->GetComponent<engine::Image>() : nullptr;
}

void UITutorial::ShowSwipeHint() {
    running = true;
    if (engine::CanvasGroup* group = swipeGroup()) {
        group->gameObject()->SetActive(true);
        // A fade-out from HideAll can still be running for up to 0.5 s; killed first, it cannot
        // pull alpha down against the new fade.
        Tweens::Kill(group);
        FadeIn(group, 0.5f);
    }
}

void UITutorial::DragAnimation() {
    if (dragGroup) UITweens::Fade(dragGroup, 1.0f, 0.35f);
    // The move is relative: with handSway 3.5, a hand at x 0 goes to 3.5 and back, one second each
    // way.
    if (hand)
        Tweens::MoveX(&hand->transform(), handSway, 1.0f)
            .SetRelative(true)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
}

void UITutorial::ClickAnimatation() {
    running = true;
    if (!clickGroup || !cursorClick || !clickWaves) return;
    clickGroup->gameObject()->SetActive(true);
    FadeIn(clickGroup, 0.3f);
    sequence.Kill();
    engine::Transform* cursor = cursorClick->transform();
    engine::Transform* waves = clickWaves->transform();
    engine::CanvasGroup* wavesGroup = clickWaves;
    // A round ends with the cursor at 1.3 again, so starting there lets the loop repeat without a
    // jump.
    cursor->SetLocalScale(Vector3::one() * 1.3f);
    // A round lasts 1.8 s: 0.6 for the press, 0.6 for waves and release together, 0.6 of rest. The
    // wave fade is 0.3 s played forward and back, so alpha goes from 0 to 1 to 0 while the waves
    // grow.
    sequence = Tweens::Sequence()
                   .Append(Tweens::Scale(cursor, 1.0f, 0.6f).SetEase(Ease::InSine))
                   .AppendCallback([wavesGroup, waves] {
                       wavesGroup->SetAlpha(0.0f);
                       waves->SetLocalScale(Vector3::one());
                   })
                   .Append(UITweens::Fade(wavesGroup, 1.0f, 0.3f)
                               .SetEase(Ease::OutCubic)
                               .SetLoops(2, LoopType::Yoyo))
                   .Join(Tweens::Scale(waves, 1.5f, 0.5f).SetEase(Ease::OutCubic))
                   .Join(Tweens::Scale(cursor, 1.3f, 0.6f).SetEase(Ease::OutSine))
                   .AppendInterval(0.6f)
                   .SetLoops(-1)
                   .SetUpdate(true)
                   .SetTarget(clickGroup);
}

void UITutorial::SwipeAnimation(bool transparent) {
    ShowSwipeHint();
    if (!cursorSwipe) return;
    if (!transparent) {
        UITweens::AnchorPosX(cursorSwipe, -280.0f, 1.0f)
            .SetRelative(true)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
        return;
    }
    engine::RectTransform* c = cursorSwipe;
    engine::Image* image = swipeImage();
    engine::Sequence loop = Tweens::Sequence();
    loop.Insert(0.0f, UITweens::AnchorPosX(c, -200.0f, 1.0f).SetEase(Ease::OutSine))
        .Insert(0.0f, TurnTo(c, -55.0f, 0.35f).SetEase(Ease::OutSine))
        .Insert(1.0f, TurnTo(c, 10.0f, 0.3f).SetEase(Ease::OutBack))
        .Insert(2.2f, UITweens::AnchorPosX(c, 200.0f, 1.0f).SetEase(Ease::OutSine))
        .Insert(2.2f, TurnTo(c, 55.0f, 0.35f).SetEase(Ease::OutSine))
        .Insert(3.2f, TurnTo(c, 10.0f, 0.3f).SetEase(Ease::OutBack));
    if (image) {
        // Each jump to x 0 comes just as a fade-out ends (1.0 + 0.3 and 3.2 + 0.3), so the cursor
        // reappears in the centre instead of sliding back. The last fade ends at 4.2 s, which sets
        // the length of a round.
        loop.Insert(1.0f, UITweens::Fade(image, 0.0f, 0.3f))
            .InsertCallback(1.3f, [c] { c->SetAnchoredX(0.0f); })
            .Insert(1.7f, UITweens::Fade(image, 1.0f, 0.3f))
            .Insert(3.2f, UITweens::Fade(image, 0.0f, 0.3f))
            .InsertCallback(3.5f, [c] { c->SetAnchoredX(0.0f); })
            .Insert(3.9f, UITweens::Fade(image, 1.0f, 0.3f));
    }
    // No member holds this loop; its target is what lets HideAll stop it through cursorSwipe.
    loop.SetLoops(-1).SetTarget(c);
}

void UITutorial::SwipeOneDirection(bool right, const std::string& text) {
    ShowSwipeHint();
    swipeSeque.Kill();
    if (!cursorSwipe) return;
    engine::RectTransform* c = cursorSwipe;
    // Tweens left on the cursor by an earlier hint would overwrite the position and angle set
    // below, so they go first.
    Tweens::Kill(c);
    Tweens::Kill(c->transform());
    c->SetAnchoredPosition(right ? Vector2{-150, 18} : Vector2{150, 18});
    c->transform()->SetLocalEulerAngles({0, 0, 10});
    engine::Image* image = swipeImage();
    if (image) image->SetColor(engine::Color::white());
    if (!text.empty() && tutorTextSwipe) tutorTextSwipe->SetText(text);
    // Signed travel: to the right the cursor goes from -150 to 150, to the left from 150 to -150.
    const float distance = right ? 300.0f : -300.0f;
    engine::TrailRenderer* trail = swipeLine;
    engine::RectTransform* trailRect =
        trail ? trail->GetComponent<engine::RectTransform>() : nullptr;
    if (trailRect) trailRect->SetAnchoredX(c->anchoredPosition().x);

    engine::Sequence loop = Tweens::Sequence();
    loop.InsertCallback(0.0f,
                        [trail] {
                            if (!trail) return;
                            trail->SetEnabled(true);
                            trail->emitting = true;
                        })
        .Insert(0.0f,
                UITweens::AnchorPosX(c, distance, 1.0f).SetRelative(true).SetEase(Ease::OutSine))
        .Insert(0.0f, TurnTo(c, right ? 55.0f : -55.0f, 0.35f).SetEase(Ease::OutSine))
        .Insert(1.0f, TurnTo(c, 10.0f, 0.3f).SetEase(Ease::OutBack))
        .InsertCallback(1.1f,
                        [trail] {
                            if (trail) trail->emitting = false;
                        })
        .InsertCallback(1.4f, [trail, trailRect, c, distance] {
            // With an image, the cursor has been invisible since 1.3 s, so its return is not seen.
            // The trail is disabled before its rect moves, to keep it from drawing a line back.
            // Subtracting the distance takes 150 to -150, ready for the next round.
            if (trail) trail->SetEnabled(false);
            c->SetAnchoredX(c->anchoredPosition().x - distance);
            if (trailRect) trailRect->SetAnchoredX(trailRect->anchoredPosition().x - distance);
        });
    if (trailRect)
        loop.Insert(0.0f, UITweens::AnchorPosX(trailRect, distance, 1.0f)
                              .SetRelative(true)
                              .SetEase(Ease::OutSine));
    if (image)
        loop.Insert(1.0f, UITweens::Fade(image, 0.0f, 0.3f))
            .Insert(2.0f, UITweens::Fade(image, 1.0f, 0.3f));
    loop.AppendInterval(0.3f).SetLoops(-1).SetTarget(c);
    swipeSeque = loop;
}

void UITutorial::InfinityCursor() {
    running = true;
    if (!infinityGroup || !infinityCursor) return;
    infinityGroup->gameObject()->SetActive(true);
    FadeIn(infinityGroup, 0.35f);
    engine::RectTransform* c = infinityCursor;
    const Vector2 origin = c->anchoredPosition();
    const float u = pathUnit;
    std::vector<Vector3> points;
    // Offsets from the cursor's present position, scaled by pathUnit. The last one is zero, so the
    // path closes where it began and the restart does not show.
    for (Vector2 p : {Vector2{0.35f, 0.35f}, Vector2{0, 0.6f}, Vector2{-0.9f, 0},
                      Vector2{-1.25f, 0.35f}, Vector2{-0.9f, 0.6f}, Vector2{0, 0}})
        points.push_back({origin.x + p.x * u, origin.y + p.y * u, 0});
    Tweens::Path(
        [c] {
            return Vector3{c->anchoredPosition().x, c->anchoredPosition().y, 0};
        },
        [c](Vector3 p) {
            c->SetAnchoredPosition({p.x, p.y});
        },
        std::move(points), 2.0f * u, engine::PathType::CatmullRom, 10)
        .SetSpeedBased(true)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart)
        .SetTarget(c);
}

void UITutorial::HideAll() {
    if (!running) return;
    if (dragGroup) UITweens::Fade(dragGroup, 0.0f, 0.35f);
    if (engine::CanvasGroup* group = swipeGroup()) UITweens::Fade(group, 0.0f, 0.5f);
    if (infinityGroup) {
        // The cursor may be destroyed during the 0.35 s fade, so the callback holds a Ref.
        Ref<engine::RectTransform> cursor(infinityCursor);
        UITweens::Fade(infinityGroup, 0.0f, 0.35f).OnComplete([cursor] {
            if (engine::RectTransform* c = cursor.get()) {
                // The loop keeps moving until the group is invisible. Putting the cursor back
                // gives the next InfinityCursor call a fixed origin instead of the point where the
                // loop stopped.
                Tweens::Kill(c);
                c->SetAnchoredPosition(kInfinityRest);
            }
        });
    }
    if (clickGroup) {
        Ref<engine::GameObject> click(clickGroup->gameObject());
        // The kill must come before the fade-out, which runs on the same group and would be
        // stopped with the rest.
        Tweens::Kill(clickGroup);
        UITweens::Fade(clickGroup, 0.0f, 0.35f).OnComplete([click] {
            if (engine::GameObject* g = click.get()) g->SetActive(false);
        });
    }
    if (cursorSwipe) {
        Tweens::Kill(cursorSwipe);
        Tweens::Kill(cursorSwipe->transform());
    }
    if (hand) Tweens::Kill(&hand->transform());
    swipeSeque.Kill();
    sequence.Kill();
    running = false;
}

}  // namespace HC::Core

/*
 * Plays short overlays: a button that slides in and out, particle bursts with sound and haptics, a
 * screen transition, and texts that fade in and out. Each call starts its tweens and returns, and
 * the callbacks hold Refs because their objects may be gone when they run. popupShowed limits the
 * button to one offer at a time, and lastCoins lets quick pickups add up in one label. The shared
 * labels and the button kill their running tweens before starting new ones.
 */
#include "game/ui/ui_popups.h"

#include "engine/render/camera.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/audio_handler.h"
#include "game/ui/ui_effects.h"

using engine::Ease;
using engine::Ref;
using engine::Tweens;
using engine::UITweens;
using engine::Vector3;

namespace HC::Core {

namespace {
// Out is the shown position and In the hidden one: PopupButton slides to -50, HidePopupButton to
// 100 before the button is switched off.
constexpr float kButtonOutX = -50.0f;
constexpr float kButtonInX = 100.0f;

// Used for scales, so z is 1 and depth keeps its size.
Vector3 Flat(engine::Vector2 v) {
    return {v.x, v.y, 1.0f};
}

// Back to full size, then a short punch of the scale.
void ResetAndPunch(engine::Transform* t) {
    // A punch killed midway leaves the scale off 1, and the next one would start from there.
    t->SetLocalScale(Vector3::one());
    Tweens::PunchScale(t, Vector3{0.2f, 0.2f, 0.2f}, 0.7f, 3, 0.0f);
}
}  // namespace

void UIPopups::PopupButton(std::function<void()> clickEvent) {
    // While an offer is up, a second call is dropped together with its clickEvent.
    if (popupShowed || !popupButton) return;
    popupShowed = true;
    // The button is reused, so the previous offer's handler has to go, or one press would run
    // both.
    popupButton->onClick.RemoveAllListeners();
    popupButton->gameObject()->SetActive(true);
    popupButton->SetInteractable(true);
    engine::RectTransform* rt = popupButton->rectTransform();
    // Ends a slide-out still under way, which would compete for the position and then switch off
    // the button just shown.
    Tweens::Kill(rt);
    UITweens::AnchorPosX(rt, kButtonOutX, 0.5f).SetEase(Ease::OutBack);
    Ref<UIPopups> self(this);
    popupButton->onClick += [self, clickEvent] {
        if (clickEvent) clickEvent();
        // Looked up only after clickEvent has run, since that may have destroyed this object.
        if (UIPopups* p = self.get()) p->HidePopupButton();
    };
}

void UIPopups::HidePopupButton() {
    if (!popupShowed || !popupButton) return;
    // Cleared when the slide-out starts, not when it ends, so a new offer can already take the
    // button over.
    popupShowed = false;
    engine::RectTransform* rt = popupButton->rectTransform();
    Tweens::Kill(rt);
    // Locked for the half second of the slide, when the button is still visible and its handler
    // still attached.
    popupButton->SetInteractable(false);
    Ref<engine::GameObject> button(popupButton->gameObject());
    UITweens::AnchorPosX(rt, kButtonInX, 0.5f).OnComplete([button] {
        if (engine::GameObject* b = button.get()) b->SetActive(false);
    });
}

void UIPopups::Explode(engine::ParticleSystem* burst, float delay, const std::string& soundClip,
                       bool heavy) {
    // The particles alone depend on the burst: without one, the sound and the haptic still play.
    Ref<engine::ParticleSystem> ref(burst);
    auto play = [ref, soundClip, heavy] {
        if (!soundClip.empty())
            if (auto* audio = AudioHandler::instance) audio->PlayClip(soundClip);
        if (engine::ParticleSystem* p = ref.get()) {
            if (engine::Camera* camera = engine::Camera::main()) {
                // In front of the camera, so the burst covers the view.
                engine::Transform* c = camera->transform();
                p->transform()->SetPosition(c->position() + c->forward() * 6.0f - c->up() * 2.0f);
            }
            p->gameObject()->SetActive(true);
            p->Play();
        }
        heavy ? engine::Haptics::Heavy() : engine::Haptics::Medium();
    };
    // Zero or less plays within this call, with no tween in between.
    if (delay <= 0.0f) {
        play();
        return;
    }
    Tweens::DelayedCall(delay, std::move(play), true).SetTarget(this);
}

void UIPopups::ExplodeConfetti(float delay, const std::string& soundClip) {
    Explode(confetti, delay, soundClip, true);
}

void UIPopups::ExplodeSmiles(float delay, const std::string& soundClip) {
    Explode(smiles, delay, soundClip, false);
}

void UIPopups::ScaleTransition() {
    if (scaleTransition) {
        engine::Transform* t = scaleTransition->transform();
        scaleTransition->gameObject()->SetActive(true);
        // Starts at the largest scale, shrinks to the smallest and grows back, so the shape is at
        // its largest again when it is switched off.
        t->SetLocalScale(Flat(transitionMaxScale));
        Ref<engine::GameObject> shape(scaleTransition->gameObject());
        Tweens::Sequence()
            .Append(Tweens::Scale(t, Flat(transitionMinScale), 0.3f).SetEase(Ease::OutSine))
            .Append(Tweens::Scale(t, Flat(transitionMaxScale), 0.3f).SetEase(Ease::InSine))
            .OnComplete([shape] {
                if (engine::GameObject* s = shape.get()) s->SetActive(false);
            })
            .SetUpdate(true)
            .SetTarget(t);
    }
    if (whiteFade) {
        whiteFade->SetAlpha(0.0f);
        // 0.25 + 0.15 + 0.2 makes 0.6 seconds, as long as the two scale steps of 0.3. The white is
        // full from 0.25 to 0.4, which covers the turn of the shape at 0.3.
        Tweens::Sequence()
            .Append(UITweens::Fade(whiteFade, 1.0f, 0.25f))
            .AppendInterval(0.15f)
            .Append(UITweens::Fade(whiteFade, 0.0f, 0.2f))
            .SetUpdate(true)
            .SetTarget(whiteFade);
    }
}

void UIPopups::CoinPickup(int coins) {
    if (!coinsPickup) return;
    // Has to be asked before the Kill below, which would make it false. While the label is still
    // fading or held, amounts add up: 5 and then 3 shows +8. Once it has faded out, 3 shows +3.
    const bool animating = Tweens::IsTweening(coinsPickup);
    const int amount = animating ? lastCoins + coins : coins;
    if (auto* label = coinsPickup->GetComponent<engine::Text>()) {
        // Built in two steps: g++ 12 warns wrongly about "+" + to_string in Release.
        std::string text = std::to_string(amount);
        text.insert(text.begin(), '+');
        label->SetText(text);
    }
    lastCoins = amount;
    Tweens::Kill(coinsPickup);
    Tweens::Sequence()
        .Append(UITweens::Fade(coinsPickup, 1.0f, 0.25f))
        .AppendInterval(1.0f)
        .Append(UITweens::Fade(coinsPickup, 0.0f, 0.25f))
        .SetTarget(coinsPickup);
    engine::Transform* t = coinsPickup->transform();
    // The punch is bound to the transform and the fade to the label, so each needs its own Kill.
    Tweens::Kill(t);
    ResetAndPunch(t);
}

void UIPopups::CountOneAtPoint(Vector3 worldPos) {
    if (!addPointsText) return;
    // Each call gets its own copy, so several points can rise at the same time.
    engine::GameObject* copy =
        engine::Instantiate(*addPointsText->gameObject(), addPointsText->transform()->parent());
    auto* label = copy->GetComponent<engine::Text>();
    label->SetText("+1");
    label->SetAlpha(0.0f);
    copy->SetActive(true);
    Tweens::Sequence()
        .Append(UITweens::Fade(label, 1.0f, 0.3f).SetEase(Ease::InOutSine))
        .AppendInterval(0.35f)
        .Append(UITweens::Fade(label, 0.0f, 0.35f).SetEase(Ease::InOutSine))
        .SetTarget(label);
    auto* rt = label->rectTransform();
    if (engine::Camera* camera = engine::Camera::main()) {
        const Vector3 screen = camera->WorldToScreenPoint(worldPos);
        engine::RectTransform* parent = rt->parentRectTransform();
        engine::Vector2 local;
        // Subtracting the centre of the parent's rect makes the point an offset from that centre:
        // a local point of (130, 40) with the centre at (100, 0) gives (30, 40). If the conversion
        // fails, the copy stays where the template is.
        if (parent && parent->ScreenPointToLocal({screen.x, screen.y}, local))
            rt->SetAnchoredPosition(local - parent->rect().center());
    }
    Ref<engine::GameObject> ref(copy);
    // Relative, so the copy rises 35 from where it was just placed; the position has to be set
    // before this.
    UITweens::AnchorPosY(rt, 35.0f, 0.7f)
        .SetRelative(true)
        .SetEase(Ease::InOutSine)
        .OnComplete([ref] {
            if (engine::GameObject* c = ref.get()) c->SetActive(false);
        });
}

void UIPopups::PopupOneText(const std::string& text) {
    if (!popupText) return;
    // One label serves each message, so a new text cuts the previous one short. It then shows for
    // 1.5 seconds: 0.25 in, 1 held, 0.25 out.
    Tweens::Kill(popupText);
    Tweens::Kill(popupText->transform());
    popupText->SetAlpha(0.0f);
    popupText->SetText(text);
    Tweens::Sequence()
        .Append(UITweens::Fade(popupText, 1.0f, 0.25f))
        .AppendInterval(1.0f)
        .Append(UITweens::Fade(popupText, 0.0f, 0.25f))
        .SetTarget(popupText);
    ResetAndPunch(popupText->transform());
}

}  // namespace HC::Core

/*
 * Runs the loading screen as one coroutine, launched by Start. The consent methods do not call
 * into it: they set waitForGdpr, which the coroutine polls once a frame at two points. The scene
 * loads from early on but is barred from activation until the bar is full, consent is settled and
 * the cover has faded in.
 */
#include "game/core/loading.h"

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/services/ad_mediation.h"
#include "engine/services/browser.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_tweens.h"
#include "game/services/ad_manager.h"

namespace HC::Core {

namespace {
engine::Tween FadePanel(engine::CanvasGroup* group, float to) {
    // Stops a fade still running on the group, or opening and closing would both write the alpha
    // if the player accepts within 0.3 seconds.
    engine::Tweens::Kill(group);
    return engine::Tweens::Float([group] { return group->alpha(); },
                                 [group](float a) { group->SetAlpha(a); }, to,
                                 Loading::kPanelFadeTime)
        .SetTarget(group);
}
}  // namespace

void Loading::Start() {
    StartRoutine(LoadingSequence());
}

bool Loading::AdServiceInitialized() {
    engine::AdMediation* service = engine::AdMediation::current();
    return service && service->isInitialized();
}

void Loading::SetBar(float value) {
    // The second phase waits on this value, so it must be kept up even without a slider.
    bar_ = value;
    if (loadingSlider) loadingSlider->SetValue(value);
}

engine::Routine Loading::LoadingSequence() {
    using engine::Time;
    co_await engine::WaitForSeconds(0.5f);
    operation_ = engine::SceneManager::LoadSceneAsync(kGameSceneName);
    operation_->allowSceneActivation = false;

    // First phase: to 0.7 in a second, stalling past 0.6 while the ad
    // service initialises (for at most timeOut seconds).
    float t = 0.0f;
    while (t < 1.0f) {
        t += Time::deltaTime();
        // During the stall the bar is not updated and rests at no more than 0.7 * 0.6 = 0.42. Once
        // timeOut is used up the test fails for good and the bar moves on without the service.
        while (t > 0.6f && !AdServiceInitialized() && timeOut > 0.0f) {
            timeOut -= Time::deltaTime();
            co_await engine::NextFrame{};
        }
        SetBar(engine::Mathf::Lerp(0.0f, 0.7f, t));
        co_await engine::NextFrame{};
    }
    while (waitForGdpr)
        co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(0.5f);

    // Second phase: to the full bar, and no sooner than the scene is loaded.
    t = 0.0f;
    // Both conditions must be met: a quick load still waits for the bar to fill, and a slow one
    // holds the screen with the bar already full.
    while (operation_->progress() < 0.9f || bar_ < 1.0f) {
        t += Time::deltaTime();
        SetBar(engine::Mathf::Lerp(0.7f, 1.0f, t));
        co_await engine::NextFrame{};
    }
    // Asked again because the panel may have been opened during the second phase.
    while (waitForGdpr)
        co_await engine::NextFrame{};
    if (fadeOut) {
        fadeOut->gameObject()->SetActive(true);
        engine::UITweens::Fade(fadeOut, 1.0f, kFadeOutTime);
    }
    // Longer than the 0.4 second fade, so the cover is fully black before the scene is let in.
    co_await engine::WaitForSeconds(0.5f);
    operation_->allowSceneActivation = true;
}

void Loading::ShowGDPR() {
    waitForGdpr = true;
    if (!gdpr) return;
    gdpr->gameObject()->SetActive(true);
    gdpr->SetAlpha(0.0f);
    FadePanel(gdpr, 1.0f);
}

void Loading::AgreeGDPR() {
    ADManager::SetUserConsent(true);
    if (gdpr) {
        engine::CanvasGroup* panel = gdpr;
        // Hidden once faded, so it no longer takes the pointer.
        FadePanel(panel, 0.0f).OnComplete([panel] { panel->gameObject()->SetActive(false); });
    }
    // Releases the coroutine at once; the panel's fade-out runs on beside it.
    waitForGdpr = false;
}

void Loading::GDPRLinks() {
    engine::Browser::OpenURL(privacyPolicyURL);
}

}  // namespace HC::Core

/*
 * Connects the settings toggles to audio and haptics. InitializeSettings copies the current state
 * into the fields and toggles; the setters apply a change immediately, and Close stores it through
 * SaveSettings.
 */
#include "game/ui/ui_settings.h"

#include "engine/prefs/player_prefs.h"
#include "engine/services/browser.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/audio_handler.h"
#include "game/core/settings.h"

using HC::Core::AudioHandler;

void UISettings::InitializeSettings() {
    LoadSettings();
    musicOn = AudioHandler::musicOn();
    soundsOn = AudioHandler::soundsOn;
    engine::Haptics::SetEnabled(hapticOn);
    // The toggles are set without notification, so filling them in doesn't count as the player
    // switching them.
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(musicOn);
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(soundsOn);
    if (hapticToggle) hapticToggle->SetIsOnWithoutNotify(hapticOn);
}

void UISettings::LoadSettings() {
    // A missing key reads as 1, so haptics start on; a stored 0 leaves the field's initial false.
    if (engine::PlayerPrefs::GetInt(kHapticKey, 1) == 1) hapticOn = true;
}

void UISettings::Show() {
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    if (canvas) {
        canvas->SetInteractable(true);
        // This override doesn't call UIScreen::Show, so it must itself stop a running fade before
        // resetting alpha.
        engine::Tweens::Kill(canvas);
        canvas->SetAlpha(0.0f);
        engine::UITweens::Fade(canvas, 1.0f, 0.1f).SetUpdate(true);
    }
    // In unscaled time: the settings open from the pause screen too, where
    // game time stands still.
    if (panel) {
        // The panel grows from zero, and OutBack carries it slightly past full size before it
        // settles.
        panel->transform()->SetLocalScale(engine::Vector3::zero());
        engine::Tweens::Scale(panel->transform(), 1.0f, 0.4f)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true);
    }
}

void UISettings::SetSound(bool check) {
    soundsOn = check;
    AudioHandler::soundsOn = check;
}

void UISettings::SetMusic(bool check) {
    musicOn = check;
    AudioHandler::SetMusicOn(check);
}

void UISettings::SetHaptic(bool check) {
    hapticOn = check;
    engine::Haptics::SetEnabled(check);
}

void UISettings::Policy() {
    if (auto* settings = HC::Core::Settings::GetSettings())
        engine::Browser::OpenURL(settings->build.privacyPolicyURL);
}

void UISettings::Close() {
    // Hide just starts the fade when there is a canvas, so saving doesn't wait for the screen to
    // disappear.
    Hide();
    SaveSettings();
}

void UISettings::SaveSettings() {
    if (auto* audio = AudioHandler::instance) audio->SaveAudioSettings();
    engine::PlayerPrefs::SetInt(kHapticKey, hapticOn ? 1 : 0);
}

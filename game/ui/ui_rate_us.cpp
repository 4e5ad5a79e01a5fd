/*
 * Gates the star prompt, runs one showing of it and keeps its counters. InitializeRateUs loads
 * them and moves the day mark, and Show tests them through RateUsAvaialble. SetStar holds the
 * chosen rating until Hide reports it, counts the attempt and clears it. Changed counters stay in
 * memory until the user's onApplicationSaved event runs Save.
 */
#include "game/ui/ui_rate_us.h"

#include <climits>

#include "engine/core/log.h"
#include "engine/core/saturate.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/browser.h"
#include "game/core/settings.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/services/events_manager.h"
#include "game/track/extensions.h"

using engine::PlayerPrefs;
using HC::Core::Utilities;

void UIRateUs::Save() const {
    PlayerPrefs::SetInt(kDaysPassedKey, daysPassed);
    PlayerPrefs::SetString(kTimeStampKey, timestamp);
    PlayerPrefs::SetInt(kAttemptsKey, totalCount);
}

void UIRateUs::InitializeRateUs() {
    if (auto* user = HC::Core::User::instance) {
        // The callback holds a Ref, so a save raised after this screen is gone does nothing.
        engine::Ref<UIRateUs> self(this);
        saveCallback = [self] {
            if (UIRateUs* r = self.get()) r->Save();
        };
        user->onApplicationSaved += saveCallback;
    }
    daysPassed = PlayerPrefs::GetInt(kDaysPassedKey, 0, 0, INT_MAX);
    timestamp = PlayerPrefs::GetString(kTimeStampKey, "");
    totalCount = PlayerPrefs::GetInt(kAttemptsKey, 0, 0, INT_MAX);
    const std::string now = Utilities::TimestampToString(Utilities::GetTimestamp());
    // A stamp that is no number counts as missing.
    const float passed =
        timestamp.empty() ? -1.0f : Utilities::SecondsPassedFromTimestamp(timestamp);
    if (passed < 0.0f) {
        timestamp = now;
    } else if (passed > kDaySeconds) {
        // One call adds at most one day: after five days away passed is 432000, yet daysPassed
        // goes from 1 to 2.
        daysPassed = engine::SaturatingAdd(daysPassed, 1);
        timestamp = now;
    }
}

bool UIRateUs::RateUsAvaialble() const {
    if (HC::Core::StageManager::sessionLevelsPassedCount < 2) return false;
    // After one unrated attempt, daysPassed 2 still gives false and 3 gives true.
    return totalCount == 0 || (daysPassed >= 3 && totalCount < 3);
}

void UIRateUs::Show() {
    if (!RateUsAvaialble()) return;
    engine::Log::Debug("rateus");
    UIScreen::Show();
}

void UIRateUs::Hide() {
    // Each showing is answered once, however many controls are pressed.
    if (!gameObject()->activeSelf() || hiding()) return;
    // The event and CountAttempt both read rating, so it is cleared last.
    EventsManager::SendEvent_rateUs("new_version", rating);
    UIScreen::Hide();
    CountAttempt();
    rating = 0;
}

void UIRateUs::SetStar(int index) {
    for (engine::RectTransform* star : stars)
        if (star) star->gameObject()->SetActive(false);
    for (int i = 0; i < index && i < static_cast<int>(stars.size()); ++i)
        if (stars[i]) stars[i]->gameObject()->SetActive(true);
    rating = index;
    if (rateUsButton) rateUsButton->SetInteractable(true);
}

void UIRateUs::RateUs() {
    engine::Log::Debug("rate us: " + std::to_string(rating) + " stars");
    if (rating == 5)
        if (auto* settings = HC::Core::Settings::GetSettings())
            engine::Browser::OpenURL(settings->gameURL);
    Hide();
}

void UIRateUs::CountAttempt() {
    daysPassed = 0;
    totalCount = engine::SaturatingAdd(totalCount, 1);
    // A given rating jumps the count to 3, which RateUsAvaialble refuses from then on.
    if (rating >= 1) totalCount = 3;
}

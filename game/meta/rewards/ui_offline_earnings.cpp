/*
 * Offers coins for the time since a stored leaving stamp and pays them once, with a larger sum for
 * a rewarded video. Initialize reads the stamp and decides whether there is an offer,
 * OfflineEarnings displays it, and Give pays it, either directly or through WatchAD. offerOpen_
 * spans the offer from display to payment and keeps it from being paid twice.
 */
#include "game/meta/rewards/ui_offline_earnings.h"

#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/meta/rewards/offline_earnings.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/meta/screen_moves.h"
#include "game/services/ad_manager.h"
#include "game/track/extensions.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "game/ui/ui_fly_coin.h"

using engine::PlayerPrefs;
using engine::Tweens;
using HC::Core::Utilities;

namespace {
// A ratePerMinute function, when set, takes precedence over the rate in the prize tables.
float Rate() {
    if (UIOfflineEarnings::ratePerMinute) return UIOfflineEarnings::ratePerMinute();
    return PrizeTables::Shared().offline.ratePerMinute;
}
}  // namespace

void UIOfflineEarnings::StoreLeavingTime() {
    PlayerPrefs::SetString(OfflineEarnings::kPreviousTimeKey,
                           Utilities::TimestampToString(Utilities::GetTimestamp()));
}

// Returns true only when an offer is put up. With no stamp stored there is nothing to measure
// from, so no offer is made.
bool UIOfflineEarnings::Initialize() {
    if (offerOpen_) return false;
    const std::string stored = PlayerPrefs::GetString(OfflineEarnings::kPreviousTimeKey, "");
    if (stored.empty()) return false;
    const auto away = OfflineEarnings::SecondsAway(stored, Utilities::GetTimestamp());
    if (!away) {
        engine::Log::Warning("Offline earnings: the stored leaving time '" + stored +
                             "' is no time the game wrote; nothing is paid");
        // Read once: the next save writes a good stamp over it.
        StoreLeavingTime();
        return false;
    }
    const PrizeTables::Offline& table = PrizeTables::Shared().offline;
    const int coins = OfflineEarnings::Coins(*away, Rate(), table.capSeconds);
    // An amount equal to the minimum is still refused: with minCoins at 10, 10 coins give no offer
    // and 11 do. The stamp is left as it was on this path.
    if (coins <= table.minCoins) return false;
    OfflineEarnings(coins);
    return true;
}

void UIOfflineEarnings::OfflineEarnings(int coins) {
    offerOpen_ = true;
    offlineEaringsCoins = coins;
    // The offer is paid once: a launch after this one counts from now.
    StoreLeavingTime();
    // Written out at once, so that if the game ends while the offer is up, the next launch does
    // not find the old stamp and offer the same time again.
    PlayerPrefs::Save();
    if (rays) ScreenMoves::TurnForever(rays->transform(), engine::Vector3(0, 0, 360), 3.0f);
    gameObject()->SetActive(true);
    if (canvas) {
        canvas->SetInteractable(true);
        canvas->SetAlpha(0.0f);
        engine::UITweens::Fade(canvas, 1.0f, 0.3f).SetUpdate(true);
    }
    // Give reads the same factor, so the sum shown is the sum paid: 120 coins with a factor of 3
    // show as 120 and 360.
    const int factor = PrizeTables::Shared().offline.videoFactor;
    if (earningsText) earningsText->SetText(std::to_string(coins));
    if (earningsForVideoText) earningsForVideoText->SetText(std::to_string(coins * factor));
    if (videoButton) videoButton->PlayAnimation(true);
}

void UIOfflineEarnings::WatchAD() {
    if (!offerOpen_ || (canvas && !canvas->interactable())) return;
    engine::Ref<UIOfflineEarnings> self(this);
    ADManager::ShowRewardedAd(
        [self](bool success) {
            // A failed video leaves the offer open, so the player can still try again or take the
            // plain amount.
            if (success && self) self->Give(true);
        },
        kPlacement);
}

void UIOfflineEarnings::Give(bool video) {
    if (!offerOpen_) return;
    // Cleared before anything is paid, so a second tap or a late video result returns at the check
    // above.
    offerOpen_ = false;
    engine::Ref<UIOfflineEarnings> self(this);
    if (canvas) {
        canvas->SetInteractable(false);
        // The screen stays for 2 s while the coins fly, then fades for 0.3 s before onScreenClose.
        engine::UITweens::Fade(canvas, 0.0f, 0.3f)
            .SetDelay(2.0f)
            .SetUpdate(true)
            .OnComplete([self] {
                if (!self) return;
                if (self->rays) Tweens::Kill(self->rays->transform());
                self->gameObject()->SetActive(false);
                self->onScreenClose();
            });
    }
    if (videoButton) videoButton->StopAnimation(true);
    const int amount =
        offlineEaringsCoins * (video ? PrizeTables::Shared().offline.videoFactor : 1);
    if (flyCoin) flyCoin->FlyCoins(amount);
    ICurrency* wallet = currencyInterface ? currencyInterface : UserData::instance;
    // The wallet is credited immediately and does not wait for the flying coins.
    if (wallet) wallet->AddMoneys(amount, MoneyType::MainCurrency, 0.0f);
    paidTotal += amount;
}

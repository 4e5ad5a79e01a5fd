/*
 * Holds the upgrade levels in memory, draws the slots from them, and sells the next level for
 * money or for a rewarded video. Awake loads the levels, and Start then draws the video offers and
 * makes the first refresh. PurchaseUpgrade either takes the price itself or hands over to
 * GetUpgradeAD, whose answer arrives in GetUpgradeADCallback. Both paths raise the level, store
 * it, tell the listeners and refresh the slots, because the levels, the balance and
 * randomVideoUpgrades together decide how a slot looks.
 */
#include "game/meta/upgrades/upgrades_ui.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/user.h"
#include "game/services/ad_manager.h"
#include "game/services/events_manager.h"
#include "game/track/extensions.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietUpgradesUI =
    engine::Runtime::DeclareQuiet(typeid(UpgradesUI));

using engine::PlayerPrefs;

namespace {
// The price in the plain float format: 300 reads 300, 12.5 reads 12.5.
std::string PlainNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void ShowLook(const UIUpgradeSlot& slot, bool video) {
    if (slot.normalGroup) slot.normalGroup->gameObject()->SetActive(!video);
    if (slot.adGroup) slot.adGroup->gameObject()->SetActive(video);
}

engine::Button* ButtonOf(const UIUpgradeSlot& slot) {
    return slot.perfectButton ? slot.perfectButton->button : nullptr;
}

// The two flags are separate because a maxed upgrade is disabled yet keeps its normal colour,
// while one the player cannot afford is disabled and grey.
void SetButton(const UIUpgradeSlot& slot, bool interactable, bool normalSprite) {
    engine::Button* b = ButtonOf(slot);
    if (!b) return;
    b->SetInteractable(interactable);
    // The disabled look greys the face; the normal look is its own colour.
    if (auto* face = b->GetComponent<engine::Image>())
        face->SetStateTint(normalSprite ? engine::Color::white()
                                        : engine::Color(0.6f, 0.6f, 0.65f, 1));
}
}  // namespace

int UpgradesUI::StoredLevel(const Upgrade& upgrade) {
    return std::max(0, PlayerPrefs::GetInt(upgrade.StoredKey(), 0));
}

// A stored level above the cap is pulled down to it: 12 stored with a cap of 10 loads as 10.
// StoredLevel has already raised negative values to 0.
void UpgradesUI::Awake() {
    for (Upgrade& u : upgrades)
        u.currentLevel = std::min(StoredLevel(u), u.Cap());
    if (auto* user = HC::Core::User::instance) {
        // The user object may outlive this screen, so the handler holds a Ref and does nothing
        // once the screen is gone.
        engine::Ref<UpgradesUI> self(this);
        user->onApplicationSaved += [self] {
            if (UpgradesUI* ui = self.get())
                for (int i = 0; i < static_cast<int>(ui->upgrades.size()); ++i)
                    PlayerPrefs::SetInt(ui->upgrades[i].StoredKey(), ui->upgrades[i].currentLevel);
        };
    }
}

void UpgradesUI::Start() {
    // The two draws are independent and may give the same index, in which case a single upgrade is
    // offered. Code that withdraws an offer therefore erases by value, which removes both copies.
    randomVideoUpgrades = {engine::Random::Range(0, kUpgrades),
                           engine::Random::Range(0, kUpgrades)};
    UpdateUpgradesAvailability();
    for (const UIUpgradeSlot& slot : slots)
        if (slot.notifications)
            engine::Tweens::Scale(slot.notifications->transform(), 1.2f, 1.0f)
                .SetLoops(-1, engine::LoopType::Yoyo);
}

int UpgradesUI::Balance() const {
    return currencyInterface ? currencyInterface->GetMoneys(false, MoneyType::MainCurrency) : 0;
}

bool UpgradesUI::OfferedForVideo(int i) const {
    return std::find(randomVideoUpgrades.begin(), randomVideoUpgrades.end(), i) !=
           randomVideoUpgrades.end();
}

void UpgradesUI::UpdateUpgradesAvailability() {
    // Each offered slot adds a second to this delay, so with slots 0 and 2 offered their buttons
    // start pulsing after 1 and 2 seconds. Without the reset the delays would grow with every
    // refresh.
    runButtonDelay = 0.0f;
    for (int i = 0; i < kUpgrades; ++i)
        UpdateUpgradeAvailability(i);
}

void UpgradesUI::UpdateUpgradeAvailability(int i) {
    if (!Valid(i) || i >= static_cast<int>(slots.size())) return;
    const Upgrade& u = upgrades[i];
    UIUpgradeSlot& slot = slots[i];
    // A pulse still waiting from the last refresh must not start on a slot that has since changed
    // its look.
    runButtonDelayTween[i].Kill();
    // This case comes first so that an upgrade at its cap loses its video offer, which also keeps
    // the badge below hidden.
    if (u.Maxed()) {
        std::erase(randomVideoUpgrades, i);
        SetButton(slot, false, true);
        if (slot.upgradeValue) slot.upgradeValue->SetText("MAX");
        if (slot.perfectButton) slot.perfectButton->StopAnimation(false);
        ShowLook(slot, false);
    } else if (OfferedForVideo(i)) {
        runButtonDelay += 1.0f;
        if (slot.perfectButton) slot.perfectButton->StopAnimation(false);
        ShowLook(slot, true);
        SetButton(slot, true, true);
        // The button may be gone when the delay ends, so the call checks a Ref instead of keeping
        // the pointer.
        engine::Ref<UIPerfectButton> pulse(slot.perfectButton);
        runButtonDelayTween[i] = engine::Tweens::DelayedCall(
            runButtonDelay,
            [pulse] {
                if (UIPerfectButton* p = pulse.get()) p->PlayAnimation(false);
            },
            true);
    } else {
        ShowLook(slot, false);
        if (slot.upgradeValue) slot.upgradeValue->SetText(PlainNumber(u.Price()));
        bool affordable = u.Price() <= static_cast<float>(Balance());
        SetButton(slot, affordable, affordable);
    }
    // Levels count from 0 in storage and from 1 on the screen: a stored 0 reads 1.
    if (slot.levelText) slot.levelText->SetText(std::to_string(u.currentLevel + 1));
    if (slot.effectText) slot.effectText->SetText(u.EffectText());
    // The badge calls the player to what can be had now.
    if (slot.notifications)
        slot.notifications->gameObject()->SetActive(!u.Maxed() &&
                                                    (OfferedForVideo(i) || isUpgradeAvailable(i)));
}

// True only for what money can buy now. An upgrade offered for a video gives false even when the
// balance would cover it, so callers that care about offers ask OfferedForVideo as well.
bool UpgradesUI::isUpgradeAvailable(int upgradeIndex) const {
    if (!Valid(upgradeIndex) || OfferedForVideo(upgradeIndex)) return false;
    const Upgrade& u = upgrades[upgradeIndex];
    return !u.Maxed() && u.Price() <= static_cast<float>(Balance());
}

float UpgradesUI::GetUpgradePrice(int upgradeIndex) const {
    return Valid(upgradeIndex) ? upgrades[upgradeIndex].Price() : 0.0f;
}

int UpgradesUI::GetAvailableUpgradesCount() const {
    int n = 0;
    for (int i = 0; i < static_cast<int>(upgrades.size()); ++i)
        n += isUpgradeAvailable(i);
    return n;
}

// Picks at random among upgrades that are neither offered nor affordable, and adds nothing when
// there are none. The slots show the new offer at the next refresh.
void UpgradesUI::AddRandomVideoUpgrade() {
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(upgrades.size()); ++i)
        if (!OfferedForVideo(i) && !isUpgradeAvailable(i)) candidates.push_back(i);
    if (candidates.empty()) return;
    HC::Core::Extensions::Shuffle(candidates);
    randomVideoUpgrades.push_back(candidates.front());
}

// Writes what is in memory, so the caller must already have raised the level and taken the price.
// The index is not checked here.
void UpgradesUI::Store(int i) {
    // The level and the balance land in one flush: both or neither.
    PlayerPrefs::SetInt(upgrades[i].StoredKey(), upgrades[i].currentLevel);
    if (UserData::instance) UserData::instance->Save();
    PlayerPrefs::Save();
}

void UpgradesUI::PurchaseUpgrade(int i) {
    engine::Log::Debug("1");
    if (!Valid(i)) return;
    if (OfferedForVideo(i)) {
        GetUpgradeAD(i);
        return;
    }
    Upgrade& u = upgrades[i];
    // A balance equal to the price is enough: a price of 300 passes with 300 and is refused with
    // 299.
    if (u.Maxed() || u.Price() > static_cast<float>(Balance())) return;
    if (currencyInterface)
        currencyInterface->RemoveMoneys(static_cast<int>(u.Price()), MoneyType::MainCurrency, 0.5f);
    ++u.currentLevel;
    EventsManager::SendEvent_unlockUpgrade(u.name, u.currentLevel, "money");
    Store(i);
    onUpgradePurchase(u, i, false);
    engine::Haptics::Light();
    // The whole screen is refreshed, because the smaller balance can put the other upgrades out of
    // reach too.
    UpdateUpgradesAvailability();
}

void UpgradesUI::GetUpgradeAD(int upgradeIndex) {
    if (!Valid(upgradeIndex)) return;
    // The index and the disabled button must be set before the request, since ShowRewardedAd may
    // answer before it returns. The answer carries only success or failure, so the index is how
    // the callback finds its upgrade.
    WatchADUpgradeIndex = upgradeIndex;
    if (upgradeIndex < static_cast<int>(slots.size())) SetButton(slots[upgradeIndex], false, true);
    engine::Ref<UpgradesUI> self(this);
    ADManager::ShowRewardedAd(
        [self](bool success) {
            if (UpgradesUI* ui = self.get()) ui->GetUpgradeADCallback(success);
        },
        "Upgrades");
}

void UpgradesUI::GetUpgradeADCallback(bool success) {
    const int i = WatchADUpgradeIndex;
    if (success && Valid(i)) {
        Upgrade& u = upgrades[i];
        if (u.Maxed()) return;
        ++u.currentLevel;
        EventsManager::SendEvent_unlockUpgrade(u.name, u.currentLevel, "video");
        Store(i);
        engine::Haptics::Light();
        // The offer is used up before the listeners run, so they already see this upgrade as one
        // sold for money.
        std::erase(randomVideoUpgrades, i);
        onUpgradePurchase(u, i, true);
    }
    // A failed or closed video also comes here, and this refresh turns the button back on.
    UpdateUpgradesAvailability();
}

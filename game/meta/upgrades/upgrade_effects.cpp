#include "game/meta/upgrades/upgrade_effects.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "game/core/settings.h"
#include "game/core/user.h"
#include "game/gameplay/unit.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/meta/rewards/ui_offline_earnings.h"
#include "game/meta/upgrades/upgrades_ui.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietUpgradeEffects =
    engine::Runtime::DeclareQuiet(typeid(UpgradeEffects));

void UpgradeEffects::Awake() {
    // The time away pays the base rate and the third upgrade's value a minute.
    UIOfflineEarnings::ratePerMinute = [] {
        const std::vector<Upgrade>& upgrades = SharedUpgrades();
        float rate = PrizeTables::Shared().offline.ratePerMinute;
        if (kOfflineEarnings < static_cast<int>(upgrades.size())) {
            Upgrade u = upgrades[kOfflineEarnings];
            u.currentLevel = std::min(UpgradesUI::StoredLevel(u), u.Cap());
            rate += u.GetAutoUpgradeValue();
        }
        return rate;
    };
    engine::Ref<UpgradeEffects> self(this);
    if (auto* user = HC::Core::User::instance)
        user->onGameRunned += [self] {
            if (UpgradeEffects* e = self.get()) e->OnRunStarted();
        };
}

float UpgradeEffects::Value(int index) const {
    if (index < 0 || index >= static_cast<int>(upgrades.size())) return 0.0f;
    Upgrade u = upgrades[index];
    u.currentLevel = std::min(UpgradesUI::StoredLevel(u), u.Cap());
    return u.GetAutoUpgradeValue();
}

void UpgradeEffects::OnRunStarted() {
    if (HC::Core::Settings* s = HC::Core::Settings::GetSettings()) {
        if (baseMoneyCount_ < 0) baseMoneyCount_ = s->moneyCount;
        s->moneyCount = baseMoneyCount_ + static_cast<int>(std::lround(Value(kCoinValue)));
    }
    // Only a new run starts heavier; a revived one goes on as it was.
    if (auto* unit = dynamic_cast<Unit*>(Player::user); unit && unit->currentCalories <= 0.0f)
        if (float calories = Value(kStartCalories); calories > 0.0f)
            unit->ChangeWeight(calories, true);
}

/*
 * Loads the balances and nickname from the preferences, changes them in memory and writes them
 * back when the hub raises its save event. Adding and removing share one path: haptic tap,
 * saturating arithmetic, then an optional animated refresh of the money display. For the main
 * currency, the process-wide totals record how far the balance really moved.
 */
#include "game/core/user_data.h"

#include <climits>

#include "engine/core/saturate.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/haptics.h"
#include "game/core/user.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_moneys.h"

using engine::PlayerPrefs;

engine::Event<int>& UserData::onMoneysAdded() {
    static engine::Event<int> e;
    return e;
}
engine::Event<int>& UserData::onMoneysRemoved() {
    static engine::Event<int> e;
    return e;
}

void UserData::Awake() {
    instance = this;
    // Relies on the hub's Awake having run, which its execution order of -1000 provides. Without a
    // hub nothing here triggers Save, and it must be called directly.
    if (auto* user = HC::Core::User::instance) user->onApplicationSaved += [this] { Save(); };
    // A balance is never negative: a stored one below zero is someone's edit.
    moneys = PlayerPrefs::GetInt("moneys", 0, 0, INT_MAX);
    // The key's spelling is part of the stored data. It must match the one in Save, and changing
    // it would lose the balances players already have.
    secondoryMoneys = PlayerPrefs::GetInt("seconodryMoneys", 0, 0, INT_MAX);
    nickname = PlayerPrefs::GetString("nickname", "Player");
}

void UserData::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UserData::Save() {
    PlayerPrefs::SetInt("moneys", moneys);
    PlayerPrefs::SetInt("seconodryMoneys", secondoryMoneys);
    PlayerPrefs::SetString("nickname", nickname);
}

int UserData::GetMoneys(bool sessionMoneys, MoneyType type) {
    switch (type) {
        case MoneyType::MainCurrency:
            // The session figures are separate counters: AddMoneys and RemoveMoneys change only
            // the overall balances.
            return sessionMoneys ? currentStageMoneys : moneys;
        case MoneyType::SecondoryCurrency:
            return sessionMoneys ? currentStageSecondoryMoneys : secondoryMoneys;
    }
    return 0;
}

void UserData::AddMoneys(int value, MoneyType type, float animateTime) {
    engine::Haptics::Light();
    if (type == MoneyType::MainCurrency) {
        const int before = moneys;
        moneys = engine::SaturatingAdd(moneys, value);
        // Counts the real movement, not the request: at 10 below INT_MAX, adding 50 raises the
        // balance and this total by 10. The subtraction is done in long long because the
        // difference of two ints may not fit in an int.
        earnedMoneys += static_cast<long long>(moneys) - before;
    } else if (type == MoneyType::SecondoryCurrency)
        secondoryMoneys = engine::SaturatingAdd(secondoryMoneys, value);
    RefreshDisplay(type, animateTime);
}

void UserData::RemoveMoneys(int value, MoneyType type, float animateTime) {
    engine::Haptics::Light();
    if (type == MoneyType::MainCurrency) {
        const int before = moneys;
        moneys = engine::SaturatingSub(moneys, value);
        // Operands are swapped against AddMoneys so that spending counts upwards: removing 30 from
        // 100 leaves 70 and adds 30 here.
        spentMoneys += static_cast<long long>(before) - moneys;
    } else if (type == MoneyType::SecondoryCurrency)
        secondoryMoneys = engine::SaturatingSub(secondoryMoneys, value);
    RefreshDisplay(type, animateTime);
}

void UserData::RefreshDisplay(MoneyType type, float animateTime) {
    // A time of zero or less means no refresh at all, not an instant one; the caller then has to
    // update the display if it needs to.
    if (animateTime <= 0.0f) return;
    if (auto* display = UIManager::GetModule<UIMoneys>())
        display->UpdateMoneyText(true, type, animateTime, -1);
}

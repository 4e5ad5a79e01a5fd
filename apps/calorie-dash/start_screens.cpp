/*
 * Opens a named screen once the game can show it. A single table ties each name to a description
 * and an opener; lookup and help text both read that table. OpenAtStart hooks the chosen opener to
 * the end of every frame and repeats it until it answers true. The openers defined here answer
 * false until the start screen is up.
 */
#include "start_screens.h"

#include "effect_screens.h"
#include "meta_start_screens.h"
#include "reward_screens.h"

#include <memory>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/core/user.h"
#include "game/meta/shop/ui_shop.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_start.h"

namespace StartScreens {

namespace {
// The game scene has set itself up and shows its start screen.
bool GameReady() {
    auto* start = UIManager::GetModule<HC::Core::UIStart>();
    // The null tests must come before the start screen is used. Even with the screen active, the
    // answer stays false for the first half second after the level loads.
    return HC::Core::User::instance && start && start->gameObject()->activeInHierarchy() &&
           engine::Time::timeSinceLevelLoad() > 0.5;
}

// False means only "ask again next frame". Once the game is ready the result is true even if the
// UI manager has no such screen, which ends the retries with nothing opened.
template <typename T>
bool Show() {
    if (!GameReady()) return false;
    if (T* screen = UIManager::GetModule<T>()) screen->Show();
    return true;
}

bool ShowShop(int category) {
    if (!GameReady()) return false;
    if (UIShop* shop = UIManager::GetModule<UIShop>()) {
        // Set before Show, so the shop already has its category when it opens.
        shop->currentCategory = category;
        shop->Show();
    }
    return true;
}
}  // namespace

const std::vector<Entry>& All() {
    // Built on the first call and kept until the program ends, so pointers handed out by Find stay
    // valid. The order here is also the order of the help text.
    static const std::vector<Entry> entries = {
        {"shop", "the skins shop on its first category", [] { return ShowShop(0); }},
        {"shop-hats", "the skins shop on its second category", [] { return ShowShop(1); }},
        {"upgrades", "the upgrades", MetaStartScreens::OpenUpgrades},
        {"finish", "a won level's finish screen: the payout and the rank bar",
         MetaStartScreens::OpenFinish},
        {"skin-progress", "the skin progress after a win", MetaStartScreens::OpenSkinProgress},
        {"leagues", "the leagues after a win", MetaStartScreens::OpenLeagues},
        {"pause", "the pause screen over a run, the run blurred behind it",
         EffectScreens::OpenPauseOverARun},
        {"settings", "the settings screen over a run, the run blurred behind it",
         EffectScreens::OpenSettingsOverARun},
        {"revive", "the revive offer after the runner falls, the run blurred behind it",
         EffectScreens::OpenReviveAfterAFall},
        {"voxel-test", "the voxel runner: a click shoots it at the touched point",
         EffectScreens::OpenVoxelTest},
        {"wheel", "the fortune wheel, spinning by itself", RewardScreens::Wheel},
        {"chests", "the chest room with its nine chests", RewardScreens::Chests},
        {"lottery", "the lottery drum with its balls", RewardScreens::Lottery},
        {"roulette", "the lucky box and its reel", RewardScreens::Roulette},
        {"gift", "a money gift", RewardScreens::Gift},
        {"exposed-gift", "a gift with a tool skin shown in advance", RewardScreens::ExposedGift},
        {"tools", "the tools screen with the finish gear", RewardScreens::Tools},
        {"offline", "the offline earnings offer", RewardScreens::Offline},
    };
    return entries;
}

// The match is exact, including case; an unknown name gives null, which the caller must test
// before opening.
const Entry* Find(std::string_view name) {
    for (const Entry& e : All())
        if (name == e.name) return &e;
    return nullptr;
}

std::string Listing() {
    std::string out;
    for (const Entry& e : All()) {
        std::string name = e.name;
        // Descriptions start in one column: "shop" is followed by 12 spaces to fill 16. A name of
        // 16 characters or more still gets one space.
        out +=
            "  " + name + std::string(name.size() < 16 ? 16 - name.size() : 1, ' ') + e.what + "\n";
    }
    return out;
}

void OpenAtStart(const Entry& entry) {
    // The flag is shared because the hook's lambda is not mutable and may be copied; every copy
    // then sees the same value. The opener is copied too, so the entry need not outlive this call.
    // After success the hook stays registered but does nothing.
    auto done = std::make_shared<bool>(false);
    std::function<bool()> open = entry.open;
    engine::Runtime::AddHook(engine::FramePhase::EndOfFrame, [done, open] {
        if (!*done) *done = open();
    });
}

}  // namespace StartScreens

#include "autoplay_meta.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/meta/after_win.h"
#include "game/meta/progress/leagues_flow.h"
#include "game/meta/progress/player_rank.h"
#include "game/meta/progress/skin_progress_flow.h"
#include "game/meta/shop/ui_shop.h"
#include "game/meta/upgrades/upgrades_ui.h"
#include "game/services/ad_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_start.h"
#include "screen_controls.h"

namespace AutoplayMeta {

namespace {
using engine::Routine;

// What the player has in the end, for the summary; kept over scene loads.
struct Tally {
    int ownedSkins = 0;
    std::vector<std::pair<std::string, int>> upgrades;
    int rank = 1;
    int money = 0;
    long visits = 0;
};
Tally& Kept() {
    static Tally tally;
    return tally;
}

void Note() {
    Tally& t = Kept();
    if (auto* shop = UIManager::GetModule<UIShop>(); shop && shop->shopFullyLoaded) {
        t.ownedSkins = 0;
        for (UIShopSlot* slot : shop->GetAllSlots(false))
            t.ownedSkins += slot->item->unlocked;
    }
    if (auto* ups = UIManager::GetModule<UpgradesUI>()) {
        t.upgrades.clear();
        for (const Upgrade& u : ups->upgrades)
            t.upgrades.emplace_back(u.name, std::min(UpgradesUI::StoredLevel(u), u.Cap()));
    }
    if (PlayerRank::instance) t.rank = PlayerRank::instance->rank;
    if (UserData::instance) t.money = UserData::instance->moneys;
}

bool Pressable(const engine::Button* b) {
    return b && b->gameObject()->activeInHierarchy() && b->IsInteractable();
}

// The visit of one start screen, as a routine on an object of its scene.
class Visitor : public engine::Component {
  public:
    bool done = false;
    // A press waits for the player's next input step: a press made later in
    // a frame would be cleared before the interface saw it.
    std::optional<engine::Vector2> pendingTap;

    void Start() override { StartRoutine(Visit()); }

  private:
    // Presses a control when it can be, then waits for what it starts to settle.
    Routine Press(const engine::Component* control, float settle = 0.35f) {
        if (auto at = control ? ScreenControls::SpotOf(control) : std::nullopt) {
            pendingTap = *at;
            co_await engine::WaitWhile([this] { return pendingTap.has_value(); });
            co_await engine::WaitForSecondsRealtime(settle);
        }
    }
    Routine WaitAds() {
        co_await engine::WaitFrames(3);
        co_await engine::WaitWhile([] { return ADManager::isADPlaying; });
        co_await engine::WaitForSecondsRealtime(0.2f);
    }
    Routine Visit();
    Routine ShopVisit(UIShop& shop, int videos);
    Routine PageVisit(UIShop& shop, int& videos);
    Routine UpgradesVisit(UpgradesUI& screen, int videos);
};

// Whether a page of the category sells something the balance pays for.
bool Affordable(const UIShop::ShopCategory& category) {
    const int balance = UserData::instance ? UserData::instance->moneys : 0;
    for (const UIShop::ShopPage& p : category.pages) {
        if (p.buttonsType == UIShop::ButtonsType::Hidden || p.GetActualPrice() > balance ||
            !p.pageUI)
            continue;
        for (UIShopSlot* slot : p.pageUI->slots)
            if (slot->present() && slot->IsAvailableToBuy()) return true;
    }
    return false;
}

bool WorthTheShop(UIShop& shop, bool videos) {
    if (videos) return true;
    for (const UIShop::ShopCategory& c : shop.categories)
        if (Affordable(c)) return true;
    return false;
}

bool AnUpgradeIsAffordable(const UpgradesUI& screen) {
    const int balance = UserData::instance ? UserData::instance->moneys : 0;
    for (const Upgrade& u : screen.upgrades) {
        Upgrade stored = u;
        stored.currentLevel = std::min(UpgradesUI::StoredLevel(u), u.Cap());
        if (!stored.Maxed() && stored.Price() <= static_cast<float>(balance)) return true;
    }
    return false;
}

Routine Visitor::Visit() {
    co_await engine::WaitForSecondsRealtime(0.3f);
    const long visit = ++Kept().visits;
    // Videos are watched every third visit, so the player also earns its skins.
    const bool videos = visit % 3 == 0;
    UIShop* shop = UIManager::GetModule<UIShop>();
    auto* start = UIManager::GetModule<HC::Core::UIStart>();
    if (shop && start && WorthTheShop(*shop, videos)) {
        for (engine::Button* b : start->gameObject()->GetComponentsInChildren<engine::Button>())
            if (b->gameObject()->name() == "SHOP") co_await Press(b, 0.35f);
        if (ScreenControls::Shown(shop)) co_await ShopVisit(*shop, videos ? 2 : 0);
    }
    UpgradesUI* ups = UIManager::GetModule<UpgradesUI>();
    if (ups && start && (videos || AnUpgradeIsAffordable(*ups))) {
        for (engine::Button* b : start->gameObject()->GetComponentsInChildren<engine::Button>())
            if (b->gameObject()->name() == "UPGRADES") co_await Press(b, 0.35f);
        if (ScreenControls::Shown(ups)) co_await UpgradesVisit(*ups, videos ? 1 : 0);
    }
    Note();
    done = true;
}

Routine Visitor::ShopVisit(UIShop& shop, int videos) {
    for (size_t c = 0; c < shop.categories.size(); ++c) {
        // A category with nothing to buy and no video to watch is passed by.
        if (videos <= 0 && !Affordable(shop.categories[c])) continue;
        if (c < shop.tabs.size() && shop.currentCategory != static_cast<int>(c))
            co_await Press(shop.tabs[c]->button, 0.3f);
        if (shop.currentCategory != static_cast<int>(c)) continue;
        for (size_t p = 0; p < shop.categories[c].pages.size(); ++p) {
            if (p > 0) co_await Press(shop.rightPageArrow, 0.3f);
            if (shop.currentPage != static_cast<int>(p)) break;
            co_await PageVisit(shop, videos);
        }
    }
    co_await Press(shop.exitButton, 0.35f);
}

Routine Visitor::PageVisit(UIShop& shop, int& videos) {
    // Everything affordable on the page, one random purchase after another.
    for (int guard = 0; guard < 8; ++guard) {
        bool canBuy = shop.buyButton && shop.buttonGroup && shop.buttonGroup->alpha() > 0.95f &&
                      Pressable(shop.buyButton->button);
        if (!canBuy) break;
        co_await Press(shop.buyButton->button, 0.2f);
        co_await engine::WaitWhile([&shop] { return shop.isRunning; });
        co_await engine::WaitForSecondsRealtime(0.3f);
    }
    if (videos <= 0) co_return;
    // A video item of the page: previewed, then its video.
    for (UIShopSlot* slot : shop.GetPageSlots(shop.currentCategory, shop.currentPage)) {
        if (videos <= 0 || slot->item->unlocked || !slot->item->IsVideoItem()) continue;
        // The voxel runner is left to players: its cloud of cubes costs the
        // simulation a quarter of its speed while worn.
        if (slot->item->model == "voxel") continue;
        co_await Press(slot, 0.5f);
        if (!Pressable(shop.customEventButton)) continue;
        --videos;
        co_await Press(shop.customEventButton, 0.1f);
        co_await WaitAds();
        break;
    }
    // The page's own video: a free skin or free money.
    for (UIPerfectButton* b : {shop.videoSkinButton, shop.watchADButton}) {
        if (videos <= 0 || !b || !shop.buttonGroup || shop.buttonGroup->alpha() < 0.95f) continue;
        if (!Pressable(b->button)) continue;
        --videos;
        co_await Press(b->button, 0.1f);
        co_await WaitAds();
        co_await engine::WaitWhile([&shop] { return shop.isRunning; });
        co_await engine::WaitForSecondsRealtime(0.3f);
    }
}

Routine Visitor::UpgradesVisit(UpgradesUI& screen, int videos) {
    for (int guard = 0; guard < 6; ++guard) {
        bool pressed = false;
        for (int i = 0; i < static_cast<int>(screen.slots.size()); ++i) {
            const UIUpgradeSlot& slot = screen.slots[i];
            engine::Button* b = slot.perfectButton ? slot.perfectButton->button : nullptr;
            bool video = screen.OfferedForVideo(i) && !screen.upgrades[i].Maxed();
            if (!Pressable(b) || (video && videos <= 0) ||
                (!video && !screen.isUpgradeAvailable(i)))
                continue;
            if (video) --videos;
            co_await Press(b, 0.2f);
            if (video) co_await WaitAds();
            pressed = true;
            break;
        }
        if (!pressed) break;
    }
    for (engine::Button* b : screen.gameObject()->GetComponentsInChildren<engine::Button>())
        if (b->gameObject()->name() == "Back") co_await Press(b, 0.35f);
}

engine::Ref<Visitor>& Current() {
    static engine::Ref<Visitor> visitor;
    return visitor;
}
// The hub of the scene last visited, watched: a new scene's hub may be built
// where the old one was freed, and must still count as a new scene.
engine::Ref<HC::Core::User>& VisitedHub() {
    static engine::Ref<HC::Core::User> hub;
    return hub;
}
}  // namespace

bool BetweenRuns(const Tap& tap) {
    auto* user = HC::Core::User::instance;
    if (!user) return false;
    if (VisitedHub().get() != user) {
        VisitedHub() = engine::Ref<HC::Core::User>(user);
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        if (!scene) return false;
        auto* visitor =
            engine::GameObject::CreateIn(*scene, "Autoplay Visitor")->AddComponent<Visitor>();
        Current() = engine::Ref<Visitor>(visitor);
        return true;
    }
    Visitor* visitor = Current().get();
    if (visitor && visitor->pendingTap) {
        tap(*visitor->pendingTap);
        visitor->pendingTap.reset();
    }
    return visitor && !visitor->done;
}

bool AfterWin(const Tap& tap) {
    AfterWinSequence* sequence = AfterWinSequence::instance;
    if (!sequence || !sequence->running()) return false;
    const std::string& step = sequence->currentStep();
    engine::Button* control = nullptr;
    UIScreen* screen = nullptr;
    if (step == "skin_progress") {
        auto* flow =
            UIManager::instance ? UIManager::instance->GetComponent<SkinProgressFlow>() : nullptr;
        screen = flow ? flow->screen : nullptr;
        // Wears the new skin when it is offered, every other time.
        if (flow)
            control = Pressable(flow->equipButton) && Kept().visits % 2 ? flow->equipButton
                                                                        : flow->continueButton;
    } else if (step == "leagues") {
        auto* flow =
            UIManager::instance ? UIManager::instance->GetComponent<LeaguesFlow>() : nullptr;
        screen = flow ? flow->screen : nullptr;
        if (flow) control = flow->continueButton;
    } else {
        return false;
    }
    // The fill runs for a moment; a player watches it before going on.
    if (!ScreenControls::Shown(screen) || engine::Tweens::IsTweening(screen->canvas)) return true;
    static double shownSince = -1;
    static const void* shownScreen = nullptr;
    double now = engine::Time::unscaledTime();
    if (shownScreen != screen) {
        shownScreen = screen;
        shownSince = now;
    }
    // The skin progress fills in 1.5 s; the leagues move their point in 0.9 s.
    if (now - shownSince < (step == "skin_progress" ? 1.6 : 0.9)) return true;
    if (auto at = ScreenControls::SpotOf(control)) {
        tap(*at);
        shownScreen = nullptr;
    }
    return true;
}

void AddSummary(engine::JsonLine& summary) {
    Note();
    const Tally& t = Kept();
    engine::JsonLine levels;
    for (const auto& [name, level] : t.upgrades)
        levels.Add(name, level);
    summary.Add("owned_skins", t.ownedSkins)
        .Add("upgrades", levels)
        .Add("rank", t.rank)
        .Add("money", t.money);
}

}  // namespace AutoplayMeta

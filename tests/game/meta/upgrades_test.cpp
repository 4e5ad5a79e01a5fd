// The upgrades: prices by the automatic rule and by grades, caps, the video
// offers, what a purchase stores, and what the upgrades do in a run.

#include <unistd.h>

#include <filesystem>

#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/analytics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "game/core/user_data.h"
#include "game/meta/upgrades/upgrades_ui.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using engine::PlayerPrefs;

// An upgrade priced by rule. Its base value is fixed at 15, which the value and effect checks
// below build on.
Upgrade Auto(const std::string& name, float gradePrice, int maxLevel, int level = 0) {
    Upgrade u;
    u.name = name;
    u.autoPrice = true;
    u.gradePrice = gradePrice;
    u.maxLevel = maxLevel;
    u.baseValue = 15;
    u.currentLevel = level;
    return u;
}

// An upgrade priced by a list, one grade for each price. The other field of the grade stays 0, as
// these tests look only at prices and caps.
Upgrade Table(const std::string& name, std::vector<float> prices, int level = 0) {
    Upgrade u;
    u.name = name;
    u.autoPrice = false;
    for (float p : prices)
        u.grades.push_back({0, p});
    u.currentLevel = level;
    return u;
}

TEST(UpgradeRules, PricesAndCapsByTheAutomaticRuleAndByGrades) {
    struct Case {
        Upgrade upgrade;
        float price;
        int cap;
        bool maxed;
    };
    // By rule the price is gradePrice times the level plus one: 100 * (2 + 1) = 300, and at the
    // cap it still reads 600. By grades it is the entry at the current level, so level 2 of {10,
    // 20, 40} costs 40; past the last entry it is 0, and the cap is the number of entries.
    const Case cases[] = {
        {Auto("a", 100, 5, 0), 100, 5, false},       {Auto("a", 100, 5, 2), 300, 5, false},
        {Auto("a", 100, 5, 5), 600, 5, true},        {Table("t", {10, 20, 40}, 0), 10, 3, false},
        {Table("t", {10, 20, 40}, 2), 40, 3, false}, {Table("t", {10, 20, 40}, 3), 0, 3, true},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.upgrade.Price(), c.price) << c.upgrade.name << c.upgrade.currentLevel;
        EXPECT_EQ(c.upgrade.Cap(), c.cap);
        EXPECT_EQ(c.upgrade.Maxed(), c.maxed);
    }
    Upgrade u = Auto("a", 100, 5, 3);
    // The value grows with the level itself, not the level plus one: 15 * 3 = 45.
    EXPECT_FLOAT_EQ(u.GetAutoUpgradeValue(), 45);
    u.effect = "+{} kcal";
    EXPECT_EQ(u.EffectText(), "+45 kcal");
    // The tests below write and read PlayerPrefs under such keys spelled out by hand, so a change
    // of this form breaks them too.
    EXPECT_EQ(u.StoredKey(), "a grade");
}

TEST(UpgradeRules, TheShippedUpgradesLoad) {
    engine::Resources::SetAssetsRoot("assets");
    std::vector<std::string> problems;
    auto upgrades = ReadUpgrades("upgrades.json", problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(upgrades.size(), 3u);
    for (const Upgrade& u : upgrades) {
        EXPECT_GT(u.Cap(), 0) << u.name;
        EXPECT_GT(u.baseValue, 0) << u.name;
    }
}

// The screen with three upgrades and a wallet; the video offers are set by
// each test after the screen's start.
class UpgradesScreenTest : public UITestBase {
  protected:
    void SetUp() override {
        UITestBase::SetUp();
        sink = std::make_shared<engine::MemoryAnalyticsSink>();
        // Installed before a test calls Open, so that events from the screen's start are recorded
        // as well.
        engine::Analytics::SetSink(sink);
    }
    void TearDown() override {
        engine::Analytics::SetSink(nullptr);
        UITestBase::TearDown();
    }
    // Levels come from the store, as the screen reads them when it is made.
    void Open(std::vector<Upgrade> list, int money) {
        // Stored before the scene is built, because the wallet takes its balance from here.
        PlayerPrefs::SetInt("moneys", money);
        // Passes the levels in the list on through the store. Level 0 needs no entry, and a key
        // the test wrote itself is left alone, so its value is the one that loads.
        for (const Upgrade& u : list)
            if (u.currentLevel > 0 && !PlayerPrefs::HasKey(u.StoredKey()))
                PlayerPrefs::SetInt(u.StoredKey(), u.currentLevel);
        Load([this, list](engine::Scene& scene, UIManager& ui) {
            wallet = engine::GameObject::CreateIn(scene, "Wallet")->AddComponent<UserData>();
            screen = AddScreen<UpgradesUI>(ui, "Upgrades");
            screen->upgrades = list;
            screen->currencyInterface = wallet;
            // One slot for each upgrade the screen handles, in the same order as `upgrades`; the
            // slot number is also the number of the upgrade it buys.
            for (int i = 0; i < UpgradesUI::kUpgrades; ++i) {
                UIUpgradeSlot slot;
                engine::RectTransform* b = Child(*screen, "Button");
                b->gameObject()->AddComponent<engine::Image>();
                auto* button = b->gameObject()->AddComponent<engine::Button>();
                // `i` is captured by value, so each button keeps its own number after the loop has
                // moved on.
                button->onClick += [this, i] { screen->PurchaseUpgrade(i); };
                slot.perfectButton = b->gameObject()->AddComponent<UIPerfectButton>();
                // Keeps the button still at first, so that a test can tell when the screen starts
                // its animation.
                slot.perfectButton->playOnAwake = false;
                slot.perfectButton->button = button;
                // Money and Video are two faces of one button. The price text sits on the Money
                // object, so it disappears together with it.
                slot.normalGroup = Child(*slot.perfectButton, "Money");
                slot.adGroup = Child(*slot.perfectButton, "Video");
                slot.upgradeValue = slot.normalGroup->gameObject()->AddComponent<engine::Text>();
                slot.levelText =
                    Child(*screen, "Level")->gameObject()->AddComponent<engine::Text>();
                slot.notifications = Child(*screen, "Badge");
                // The slot is stored as a copy, so its fields have to be filled in before this
                // line.
                screen->slots.push_back(slot);
            }
        });
        screen->Show();
        Frames(2);
    }
    engine::Button* ButtonOf(int i) { return screen->slots[i].perfectButton->button; }
    // Replaces whatever offers the screen has by now and refreshes the slots at once, so a test
    // need not wait a frame. Call it after Open, which creates the screen.
    void Offer(std::vector<int> videos) {
        screen->randomVideoUpgrades = std::move(videos);
        screen->UpdateUpgradesAvailability();
    }
    int Events(const char* name) const {
        int n = 0;
        for (const auto& e : sink->events)
            n += e.name == name;
        return n;
    }

    std::shared_ptr<engine::MemoryAnalyticsSink> sink;
    UserData* wallet = nullptr;
    UpgradesUI* screen = nullptr;
};

TEST_F(UpgradesScreenTest, SlotsShowTheirPriceTheirLevelAndMaxWhenCapped) {
    Open({Auto("Head Start", 100, 5, 2), Table("Coin Value", {10, 20, 40}, 3),
          Auto("Offline Earnings", 50, 3)},
         300);
    // Without offers each slot shows its money side, whatever the screen picked at its start.
    Offer({});
    // Level 2 at a grade price of 100 costs 100 * 3 = 300, which is the whole balance.
    EXPECT_EQ(screen->slots[0].upgradeValue->text(), "300");
    // The label shows the level plus one, so stored level 2 reads as 3.
    EXPECT_EQ(screen->slots[0].levelText->text(), "3");
    EXPECT_TRUE(ButtonOf(0)->interactable()) << "a balance of exactly the price buys";
    EXPECT_EQ(screen->slots[1].upgradeValue->text(), "MAX");
    EXPECT_FALSE(ButtonOf(1)->interactable());
    // Head Start at 300 and Offline Earnings at 50 are within the balance; Coin Value has reached
    // its cap and does not count.
    EXPECT_EQ(screen->GetAvailableUpgradesCount(), 2);

    ButtonOf(0)->Click();
    EXPECT_EQ(wallet->moneys, 0);
    EXPECT_EQ(screen->upgrades[0].currentLevel, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Head Start grade"), 3) << "stored with its payment";
    EXPECT_EQ(PlayerPrefs::GetInt("moneys"), 0);
    EXPECT_FALSE(ButtonOf(0)->interactable()) << "400 is out of reach now";
    // Its price of 50 has not changed, but the balance is now 0, so one purchase must refresh the
    // other slots too.
    EXPECT_FALSE(ButtonOf(2)->interactable());
    ButtonOf(1)->Click();
    EXPECT_EQ(screen->upgrades[1].currentLevel, 3) << "a capped upgrade buys nothing";
    // Still one event after two clicks: the click on the capped upgrade reported nothing.
    ASSERT_EQ(Events("upgrade_unlock"), 1);
    const auto& e = sink->events.back();
    // The parameters are read by position: the upgrade's name in lower case with underscores, the
    // level reached, and how it was paid for.
    EXPECT_EQ(e.parameters[0].value.ToString(), "head_start");
    EXPECT_EQ(e.parameters[1].value.ToString(), "3");
    EXPECT_EQ(e.parameters[2].value.ToString(), "money");
}

TEST_F(UpgradesScreenTest, AVideoOfferRaisesALevelForFreeAndLeavesTheOffers) {
    Open({Auto("Head Start", 100, 5), Auto("Coin Value", 100, 5), Auto("Offline Earnings", 100, 5)},
         0);
    // The numbers are places in `upgrades`. The same one given twice must still produce a single
    // video slot.
    Offer({1, 1});
    EXPECT_TRUE(screen->slots[1].adGroup->gameObject()->activeSelf());
    EXPECT_FALSE(screen->slots[1].normalGroup->gameObject()->activeSelf());
    EXPECT_FALSE(screen->slots[0].adGroup->gameObject()->activeSelf()) << "one video slot";
    // The balance is 0, so it is the offer and not the money that keeps this button usable.
    EXPECT_TRUE(ButtonOf(1)->interactable());
    EXPECT_FALSE(screen->slots[1].perfectButton->isPlaying);
    Seconds(1.1f);
    EXPECT_TRUE(screen->slots[1].perfectButton->isPlaying) << "it calls after a second";

    // No advertisement manager here: the reward is granted at once.
    ButtonOf(1)->Click();
    EXPECT_EQ(screen->upgrades[1].currentLevel, 1);
    EXPECT_EQ(wallet->moneys, 0);
    // Both entries for this upgrade are gone after one video, so the second does not offer another
    // free level.
    EXPECT_TRUE(screen->randomVideoUpgrades.empty());
    // With its offer used up the slot goes back to its money side.
    EXPECT_TRUE(screen->slots[1].normalGroup->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Coin Value grade"), 1);
    ASSERT_EQ(Events("upgrade_unlock"), 1);
    EXPECT_EQ(sink->events.back().parameters[2].value.ToString(), "video");
}

TEST_F(UpgradesScreenTest, StoredLevelsLoadAndAreCappedAndGarbageReadsAsNothing) {
    // These go in before Open, and the list below has level 0 throughout, so Open does not write
    // over them.
    PlayerPrefs::SetInt("Head Start grade", 2);
    PlayerPrefs::SetInt("Coin Value grade", 99);
    // Text where a number is expected; it has to load as level 0.
    PlayerPrefs::SetString("Offline Earnings grade", "lots");
    Open({Auto("Head Start", 100, 5), Table("Coin Value", {10, 20}),
          Auto("Offline Earnings", 50, 3)},
         0);
    EXPECT_EQ(screen->upgrades[0].currentLevel, 2);
    // Two grades make the cap 2, so the stored 99 comes down to 2.
    EXPECT_EQ(screen->upgrades[1].currentLevel, 2) << "never past the cap";
    EXPECT_EQ(screen->upgrades[2].currentLevel, 0);
}

}  // namespace

// The meta game in the shipped game scene: the screens after a win in their
// order with the skin progress granting a skin, the rank earned by a win, and
// the upgrades felt in a run.

#include "content/content.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "game/core/settings.h"
#include "game/core/user.h"
#include "game/gameplay/unit.h"
#include "game/meta/after_win.h"
#include "game/meta/progress/leagues_flow.h"
#include "game/meta/progress/player_rank.h"
#include "game/meta/progress/skin_progress_flow.h"
#include "game/ui/ui_finish.h"
#include "tests/game/meta/shop_fixture.h"

namespace {

using engine::PlayerPrefs;
using HC::Core::User;

// Runs on the real scene rather than on hand-built screens, so stored values that a test relies on
// must be written before Start, which is when the scene's objects come to life.
class MetaFlowTest : public ShopTest {
  protected:
    // Content has to be registered before the scene is loaded by name. The three frames let the
    // scene's objects start before the shop is looked up.
    void Start() {
        User::gameLoaded = true;
        Content::Register();
        engine::SceneManager::LoadSceneImmediate("Game");
        Frames(3);
        shop = UIManager::GetModule<UIShop>();
    }
    template <typename Flow>
    Flow* FlowOf() {
        return UIManager::instance->GetComponent<Flow>();
    }
    // Plays a whole run up to the press of the done button. The four seconds let the finish screen
    // bring its button up. A failed ASSERT here leaves only this helper, so the calling test would
    // still go on.
    void WinAndPressDone() {
        User::instance->RunGame();
        User::instance->Win();
        Seconds(4.0f);
        UIFinish* finish = UIManager::GetModule<UIFinish>();
        ASSERT_TRUE(finish->gameObject()->activeInHierarchy());
        finish->ClickDone();
        Frames(1);
    }
};

// Stored progress of 0.8 is one win short of a full bar, so a single win earns the Beanie named in
// the prefs.
TEST_F(MetaFlowTest, AWinFillsTheSkinProgressGrantsTheSkinAndGoesOnToTheLeagues) {
    PlayerPrefs::SetFloat(UISkinProgress::kKey, 0.8f);
    PlayerPrefs::SetString(SkinProgressFlow::kItemKey, "Beanie");
    Start();
    int restarts = 0;
    User::instance->onRestart += [&] { ++restarts; };
    const int rankBefore = PlayerRank::instance->rank;
    const float xpBefore = PlayerRank::instance->xp;
    WinAndPressDone();
    // Either value may prove the gain: a win that reaches a new rank can leave less xp than
    // before, so xp alone would not do.
    EXPECT_TRUE(PlayerRank::instance->rank > rankBefore || PlayerRank::instance->xp > xpBefore);
    EXPECT_NEAR(PlayerPrefs::GetFloat(PlayerRank::kXPKey), PlayerRank::instance->xp, 1e-3f);

    AfterWinSequence* sequence = AfterWinSequence::instance;
    ASSERT_TRUE(sequence->running());
    EXPECT_EQ(sequence->currentStep(), "skin_progress");
    auto* skin = FlowOf<SkinProgressFlow>();
    EXPECT_EQ(skin->skinName->text(), "Beanie");
    Seconds(2.0f);
    EXPECT_TRUE(shop->GetItemSlot("Beanie")->item->unlocked);
    EXPECT_EQ(skin->title->text(), "UNLOCKED!");
    EXPECT_TRUE(skin->equipButton->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetString("ShopData_Hats"), "No Hat,Beanie,") << "stored at once";
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(UISkinProgress::kKey, -1), 0.0f) << "starts again";
    ASSERT_EQ(UnlockEvents(), 1);
    EXPECT_EQ(sink->events.back().parameters[3].value.ToString(), "skin_progress");

    // Equipping also closes the screen, so the hat is selected and the sequence moves on to the
    // leagues with no further press.
    skin->equipButton->Click();
    EXPECT_EQ(shop->categories[1].selectedItem, "Beanie");
    EXPECT_EQ(sequence->currentStep(), "leagues");
    // Gives a wrongly early restart time to happen; the leagues screen is still up, so the count
    // must stay 0.
    Seconds(1.0f);
    EXPECT_EQ(restarts, 0);
    FlowOf<LeaguesFlow>()->continueButton->Click();
    EXPECT_FALSE(sequence->running());
    Seconds(1.0f);
    EXPECT_EQ(restarts, 1);
}

TEST_F(MetaFlowTest, TheNextSkinToEarnIsALockedOneAndTheProgressStartsAfresh) {
    Start();
    auto* skin = FlowOf<SkinProgressFlow>();
    // The first call picks a locked skin and stores its name. Later calls return that same one, so
    // the goal does not change between wins.
    UIShopSlot* target = skin->Target();
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->item->unlocked);
    EXPECT_EQ(skin->Target(), target) << "kept until earned";
    EXPECT_EQ(PlayerPrefs::GetString(SkinProgressFlow::kItemKey), target->item->name);
    shop->UnlockAll();
    EXPECT_FALSE(skin->Wanted()) << "nothing left to earn: the screen is skipped";
}

TEST_F(MetaFlowTest, UpgradesAreFeltInTheRun) {
    // Grades are stored under the upgrade's name followed by " grade", and are set before the
    // scene loads.
    PlayerPrefs::SetInt("Head Start grade", 2);
    PlayerPrefs::SetInt("Coin Value grade", 3);
    Start();
    const int baseCoin = HC::Core::Settings::GetSettings()->moneyCount;
    auto* unit = dynamic_cast<Unit*>(HC::Core::Player::user);
    ASSERT_NE(unit, nullptr);
    // Loading alone changes nothing. The head start is applied by RunGame, and so is the coin
    // bonus, which is why the base coin is read before it.
    EXPECT_FLOAT_EQ(unit->currentCalories, 0.0f);
    User::instance->RunGame();
    EXPECT_FLOAT_EQ(unit->currentCalories, 30.0f) << "two levels of 15 kcal";
    EXPECT_EQ(HC::Core::Settings::GetSettings()->moneyCount, baseCoin + 6) << "three levels of 2";
}

}  // namespace

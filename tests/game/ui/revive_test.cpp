/*
 * Checks the offer to continue after a failed run: a countdown that declines by itself, a reward
 * that revives the player, and the cases where no offer is made. Build loads the screen, counts
 * both outcomes through callbacks, and then starts and fails a run so that there is something to
 * revive. Whether an ad manager exists decides the reward: with none it is granted at once, and
 * with one that has nothing to show it is refused.
 */
#include "game/services/ad_manager.h"
#include "game/ui/ui_revive_screen.h"
#include "tests/game/ui/ui_fixture.h"

namespace {
using HC::Core::User;

class ReviveTest : public UITestBase {
  protected:
    void Build(bool adsWithoutFill) {
        Load([this, adsWithoutFill](engine::Scene& scene, UIManager& ui) {
            if (adsWithoutFill)  // a manager whose service never has an advertisement
                engine::GameObject::CreateIn(scene, "Ads")->AddComponent<ADManager>();
            revive = AddScreen<UIReviveScreen>(ui, "Revive");
            revive->blackout =
                Child(*revive, "Blackout")->gameObject()->AddComponent<engine::Image>();
            revive->counterProgressLine =
                Child(*revive, "Ring")->gameObject()->AddComponent<engine::Image>();
            revive->counterProgressCenter =
                Child(*revive, "Centre")->gameObject()->AddComponent<engine::Image>();
            revive->header = Child(*revive, "Header")->gameObject()->AddComponent<engine::Text>();
            revive->noThanks = Child(*revive, "No")->gameObject()->AddComponent<engine::Text>();
            revive->noThanks->gameObject()->AddComponent<engine::Button>();
            revive->reviveButton =
                Child(*revive, "Yes")->gameObject()->AddComponent<engine::Button>();
            revive->onReviveFailed = [this] { ++declined; };
        });
        User::instance->onRevive += [this] { ++revived; };
        // A run must be started and then failed, as a revive is expected to turn a failed game
        // back into a running one.
        User::instance->RunGame();
        User::instance->Fail();
    }
    void TearDown() override {
        // Destroyed at once and before the base cleanup, so the next test finds no manager. Tests
        // that build without one depend on that to have the reward granted.
        if (ADManager::instance) engine::DestroyImmediate(ADManager::instance->gameObject());
        UITestBase::TearDown();
    }
    // The decline control is the text itself; its button sits on the same object.
    engine::Button* decline() const { return revive->noThanks->GetComponent<engine::Button>(); }

    UIReviveScreen* revive = nullptr;
    int declined = 0;
    int revived = 0;
};

// The ring stays full for 1 s and then drains over 6 s. At 4 s, 3 of the 6 s are gone and it reads
// 0.5; the checks at 6.9 s and 7.1 s enclose the automatic close.
TEST_F(ReviveTest, CountdownRunsSixSecondsAndClosesAtSeven) {
    Build(false);
    engine::Time::SetTimeScale(0.0f);  // as under a paused game: the countdown is unscaled
    revive->Show();
    EXPECT_EQ(revive->header->text(), "LEVEL 1 FAILED");
    EXPECT_FALSE(decline()->interactable());
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(revive->counterProgressLine->fillAmount(), 1.0f) << "the ring waits a second";
    Seconds(3.0f);
    EXPECT_NEAR(revive->counterProgressLine->fillAmount(), 0.5f, 0.02f);
    EXPECT_NEAR(revive->counterProgressCenter->fillAmount(), 0.5f, 0.02f);
    EXPECT_TRUE(decline()->interactable()) << "the decline control unlocks after 3 s";
    Seconds(2.9f);
    EXPECT_EQ(declined, 0);
    EXPECT_TRUE(revive->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_EQ(declined, 1) << "closed by itself at 7 s";
    EXPECT_EQ(revived, 0);
    // The test set the scale to 0 itself, so a value of 1 shows that closing the screen restored
    // it.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(revive->blackout->gameObject()->activeSelf());
    Seconds(0.4f);
    EXPECT_FALSE(revive->gameObject()->activeSelf());
}

TEST_F(ReviveTest, GrantedRewardRevivesOnceAndASecondFailureSkipsTheOffer) {
    Build(false);  // no ad manager: the reward is granted at once
    revive->Show();
    Seconds(2.0f);
    revive->Revive_Watch();
    EXPECT_EQ(revived, 1);
    EXPECT_FALSE(User::instance->gameFailed());
    EXPECT_TRUE(User::instance->gameIsRunning());
    EXPECT_EQ(revive->revivesCount, 1);
    // Takes the time to 8 s after Show, beyond the 7 s mark, so a close that was still pending
    // would have raised declined.
    Seconds(6.0f);
    EXPECT_EQ(declined, 0) << "the automatic close was cancelled";
    EXPECT_FALSE(revive->gameObject()->activeSelf());

    revive->Show();
    // With the one revive used up, Show reports the decline directly, without waiting for the
    // countdown.
    EXPECT_EQ(declined, 1) << "one revive per scene";
    EXPECT_FALSE(revive->isReviveReady());
}

TEST_F(ReviveTest, RefusedRewardChangesNothingAndWaitsForThePlayer) {
    Build(true);
    revive->Show();
    Seconds(1.0f);
    revive->Revive_Watch();
    EXPECT_EQ(revived, 0);
    EXPECT_TRUE(User::instance->gameFailed());
    EXPECT_TRUE(revive->canvas->interactable()) << "the player may try again or decline";
    // Reaches 9 s after Show. The failed attempt has already stopped the countdown, so only an
    // explicit decline may close the screen now.
    Seconds(8.0f);
    EXPECT_EQ(declined, 0) << "no automatic close any more";
    EXPECT_TRUE(revive->gameObject()->activeSelf());
    // Closing with true reports the decline through onReviveFailed.
    revive->CloseReviveScreen(true);
    EXPECT_EQ(declined, 1);
}

TEST_F(ReviveTest, NoNetworkSkipsTheOffer) {
    Build(false);
    // Replaces the reachable network that the base SetUp put in place; the base TearDown removes
    // the override again.
    engine::Network::SetOverride(engine::NetworkReachability::NotReachable);
    revive->Show();
    EXPECT_EQ(declined, 1);
}

}  // namespace

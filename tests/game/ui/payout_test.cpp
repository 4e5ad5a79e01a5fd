/*
 * Checks the payout at the end of a level: the finish screen adds the run's earnings to the
 * wallet, counts them up as text and sends coins to the balance display, which then counts up in
 * its turn. SetUp loads a scene holding all of these, and the fixture tests move time on with
 * Seconds and read the state between steps, so their waits add up. The wallet changes in one step,
 * while both texts lag behind it. The coin cap is checked without a scene.
 */
#include <string>

#include "engine/services/analytics.h"
#include "game/core/settings.h"
#include "game/core/stage_manager.h"
#include "game/core/user_data.h"
#include "game/ui/run_screens.h"
#include "game/ui/ui_moneys.h"
#include "game/ui/ui_rate_us.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

// The finish screen over a wallet of 50 coins and a currency display whose
// coin icon sits at the top right.
class PayoutTest : public UITestBase {
  protected:
    void SetUp() override {
        UITestBase::SetUp();
        // Stored before Load, so that the wallet created by the builder starts from this balance;
        // the totals expected below are 50 plus or minus what the test does.
        engine::PlayerPrefs::SetInt("moneys", 50);
        Load([this](engine::Scene& scene, UIManager& ui) {
            wallet = engine::GameObject::CreateIn(scene, "Wallet")->AddComponent<UserData>();
            moneys = AddScreen<UIMoneys>(ui, "Moneys");
            moneys->currencyInterface = wallet;
            UIMoneyType row;
            row.text = Child(*moneys, "Amount")->gameObject()->AddComponent<engine::Text>();
            engine::RectTransform* icon = Child(*moneys, "Icon", {90, 90});
            icon->SetAnchors({1, 1}, {1, 1});
            // The anchors are at the top right corner, so negative offsets move the icon into the
            // canvas.
            icon->SetAnchoredPosition({-80, -80});
            row.icon = icon->gameObject()->AddComponent<engine::Image>();
            moneys->moneyTypes.push_back(row);
            finish = AddScreen<UIFinish>(ui, "Finish");
            finish->headerText =
                Child(*finish, "Header")->gameObject()->AddComponent<engine::Text>();
            finish->moneysGroup = Child(*finish, "Earnings");
            finish->moneysText =
                Child(*finish->moneysGroup, "Amount")->gameObject()->AddComponent<engine::Text>();
            finish->doneButtonGroup =
                Child(*finish, "Done")->gameObject()->AddComponent<engine::CanvasGroup>();
            // Listed after the finish, as the prompt is drawn over it.
            rate = AddScreen<UIRateUs>(ui, "RateUs");
        });
        // Run by hand once the scene is loaded, so the prompt has its counters ready before a
        // finish can ask for it.
        rate->InitializeRateUs();
        // Here -1 stands for the wallet's own balance: the first test reads "50" straight after
        // this, while an explicit 75 in a later test is shown as given.
        moneys->UpdateMoneyText(false, MoneyType::MainCurrency, 0, -1);
    }
    // Flying coins are children of the effects layer, beside the template they are made from. Only
    // the template is left out; inactive coins are included, so coins that have landed can still
    // be inspected.
    std::vector<engine::GameObject*> Coins() const {
        std::vector<engine::GameObject*> coins;
        for (engine::Transform* c : UIEffects::instance->transform()->children())
            if (c->gameObject() != UIEffects::instance->UICoin) coins.push_back(c->gameObject());
        return coins;
    }

    UserData* wallet = nullptr;
    UIMoneys* moneys = nullptr;
    UIFinish* finish = nullptr;
    UIRateUs* rate = nullptr;
};

// The waits add up to these marks after Show: 0.65 s before the payment, 0.95 s with the wallet
// paid and the text partway, 1.35 s with the text finished and the coins flying, 1.85 s with the
// balance counting, and 2.85 s with everything settled.
TEST_F(PayoutTest, FinishCountsTheEarningsPaysThemAndFliesCoinsToTheBalance) {
    EXPECT_EQ(moneys->moneyTypes[0].text->text(), "50");
    wallet->currentStageMoneys = 120;
    finish->Show();
    EXPECT_EQ(finish->headerText->text(), "LEVEL 1 COMPLETED!");
    EXPECT_TRUE(moneys->gameObject()->activeSelf()) << "the balance shows while it is paid";
    Seconds(0.65f);
    EXPECT_EQ(wallet->moneys, 50) << "nothing paid before 0.7 s";
    Seconds(0.3f);
    EXPECT_EQ(wallet->moneys, 170) << "the wallet has it at once";
    const std::string counting = finish->moneysText->text();
    // Stops the test on an empty text, because the index and substr(1) below need at least the
    // leading plus sign.
    ASSERT_FALSE(counting.empty());
    EXPECT_EQ(counting[0], '+');
    EXPECT_LT(std::stoi(counting.substr(1)), 120) << "still counting";
    Seconds(0.4f);
    EXPECT_EQ(finish->moneysText->text(), "+120");
    // 120 coins show as 15; the balance waits for them to land, then counts.
    ASSERT_EQ(Coins().size(), 15u);
    EXPECT_EQ(moneys->moneyTypes[0].text->text(), "50") << "the coins are still in the air";
    Seconds(0.5f);
    // A value strictly between 50 and 170 shows that the balance counts up instead of jumping to
    // its end.
    const int midway = std::stoi(moneys->moneyTypes[0].text->text());
    EXPECT_GT(midway, 50) << "counting as the coins land";
    EXPECT_LT(midway, 170);
    Seconds(1.0f);
    EXPECT_EQ(moneys->moneyTypes[0].text->text(), "170");
    EXPECT_EQ(moneys->moneyTypes[0].tempMoneys, 170);
    engine::RectTransform* icon = moneys->moneyTypes[0].icon->rectTransform();
    for (engine::GameObject* coin : Coins()) {
        EXPECT_FALSE(coin->activeSelf());
        auto* rt = coin->GetComponent<engine::RectTransform>();
        // Coin and icon hang under different parents, so their anchored positions can't be
        // compared directly. The icon's position is first converted into the coin's space, and
        // half a unit is left for rounding.
        const engine::Vector2 target = UIEffects::SwitchToRectangle(icon, rt);
        EXPECT_NEAR(rt->anchoredPosition().x, target.x, 0.5f);
        EXPECT_NEAR(rt->anchoredPosition().y, target.y, 0.5f);
    }
}

TEST_F(PayoutTest, AnEmptyRunStillPaysTheLeastPayout) {
    // Read from the settings instead of written as a number, so the test holds when the minimum is
    // tuned, as long as it stays above the counter's early values.
    const int least = HC::Core::Settings::GetSettings()->minFinishMoneys;
    ASSERT_GT(least, 0);
    wallet->currentStageMoneys = 0;
    finish->Show();
    // Just past the 0.7 s payment mark, so the counter has started but has not had time to reach
    // the minimum.
    Seconds(0.75f);
    const std::string counting = finish->moneysText->text();
    ASSERT_GE(counting.size(), 2u);
    EXPECT_LT(std::stoi(counting.substr(1)), least) << "counting up from 1";
    Seconds(0.6f);
    EXPECT_EQ(finish->moneysText->text(), std::string("+").append(std::to_string(least)));
    EXPECT_EQ(wallet->moneys, 50 + least);
    EXPECT_EQ(wallet->currentStageMoneys, least) << "what the run reports is what it paid";
    EXPECT_FALSE(Coins().empty());
}

TEST_F(PayoutTest, MoneySpentBeforeTheFinishIsNotTakenFromItsPayout) {
    wallet->currentStageMoneys = 120;
    // Spending lowers only the balance, from 50 to 20, and the run still reports 120. Had the 30
    // come off the run as well, the payout would be 90 and the wallet would end at 110 instead of
    // 140.
    wallet->RemoveMoneys(30, MoneyType::MainCurrency, 0);
    EXPECT_EQ(wallet->moneys, 20);
    EXPECT_EQ(wallet->GetMoneys(true, MoneyType::MainCurrency), 120)
        << "the run keeps its earnings";
    finish->Show();
    Seconds(1.5f);
    EXPECT_EQ(finish->moneysText->text(), "+120");
    EXPECT_EQ(wallet->moneys, 140) << "charged once: 50 - 30 + 120";
}

TEST_F(PayoutTest, DoneLocksItselfAndRestartsAfterTheFade) {
    int restarts = 0;
    HC::Core::User::instance->onRestart += [&] { ++restarts; };
    finish->Show();
    // A tap before the control is offered must be dropped, not remembered; otherwise a restart
    // would show up at the next check.
    finish->ClickDone();
    Seconds(0.8f);
    EXPECT_EQ(restarts, 0) << "not offered before the coins have landed";
    // This makes 2.4 s since Show, by which time the control must accept clicks.
    Seconds(1.6f);
    ASSERT_TRUE(finish->doneButtonGroup->interactable());
    finish->ClickDone();
    EXPECT_FALSE(finish->doneButtonGroup->interactable());
    finish->ClickDone();  // locked: no second restart queued
    Seconds(0.8f);
    EXPECT_EQ(restarts, 1);
}

// The rate-us prompt and the done control do not compete: a quick tap cannot
// restart the scene under the prompt, and each showing is answered once.
TEST_F(PayoutTest, TheRateUsPromptHoldsTheDoneControlUntilItIsAnswered) {
    // Two wins in the session are enough for the prompt to appear. The counter is static and
    // outlives the scene, so the test sets it back to 0 at its end.
    HC::Core::StageManager::sessionLevelsPassedCount = 2;
    int restarts = 0;
    HC::Core::User::instance->onRestart += [&] { ++restarts; };
    engine::MemoryAnalyticsSink* events = nullptr;
    auto sink = std::make_shared<engine::MemoryAnalyticsSink>();
    events = sink.get();
    // The local shared pointer also holds the sink, so the raw events pointer stays valid to the
    // end of the test, even after the sink is taken out of Analytics.
    engine::Analytics::SetSink(sink);
    finish->Show();
    // Each round is six frames, so the tapping lasts 4 s. That is well beyond the 2.4 s after
    // which the control is usable when no prompt appears, so it must be the prompt that holds it
    // back.
    for (int i = 0; i < 40; ++i) {  // a player tapping "done" again and again
        finish->ClickDone();
        Seconds(0.1f);
    }
    EXPECT_TRUE(rate->gameObject()->activeSelf()) << "the prompt came up";
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(finish->doneButtonGroup->transform()->localScale().x, 0.0f) << "not offered yet";
    rate->Hide();  // "Not now"
    rate->Hide();  // a second control pressed while it fades
    Seconds(0.8f);
    EXPECT_EQ(rate->totalCount, 1) << "the showing counts its attempt";
    int answers = 0;
    // Other events may reach the sink too, so only those with this name are counted. Two calls to
    // Hide must leave exactly one.
    for (const auto& e : events->events)
        answers += e.name == "rate_us";
    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(finish->doneButtonGroup->interactable());
    finish->ClickDone();
    Seconds(0.8f);
    EXPECT_EQ(restarts, 1);
    engine::Analytics::SetSink(nullptr);
    HC::Core::StageManager::sessionLevelsPassedCount = 0;
}

TEST_F(PayoutTest, UpdatingToTheShownValueStartsNoCounter) {
    // The marker text would be overwritten by the first step of a counter. As the display already
    // stands at 50, an update to 50 must leave the marker alone even with counting switched on.
    moneys->moneyTypes[0].text->SetText("kept");
    moneys->UpdateMoneyText(true, MoneyType::MainCurrency, 1.0f, 50);
    Seconds(0.2f);
    EXPECT_EQ(moneys->moneyTypes[0].text->text(), "kept");
    moneys->UpdateMoneyText(false, MoneyType::MainCurrency, 0, 75);
    EXPECT_EQ(moneys->moneyTypes[0].text->text(), "75") << "without a counter: at once";
}

TEST(FlyingCoins, ShownCountIsCapped) {
    // Pairs of amount and coins shown. Small amounts match one for one, then the number grows in
    // steps: 39 still gives 10 and 40 gives 15, 499 still gives 15 and 500 gives 25.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 1},    {9, 9},    {12, 10},  {39, 10},
                                         {40, 15}, {450, 15}, {499, 15}, {500, 25}, {9000, 25}};
    for (auto [count, shown] : cases)
        EXPECT_EQ(UIEffects::ShownCoins(count), shown) << count;
}

}  // namespace

/*
 * Spins the roulette of the loaded scene and checks the reel, the payment and the refusal to open.
 * Tests steer the draw through the treasures' chances or the banned list, and this has to be done
 * before Open. SpinToPrize then opens the box, taps it and waits out the spin, after which
 * treasureWin points at the prize and GiveTreasure can claim it once its delay is over.
 */
#include "game/meta/rewards/ui_roulette.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "game/ui/ui_keys.h"
#include "tests/game/meta/rewards/rewards_fixture.h"

namespace {

class RouletteTest : public RewardsTest {
  protected:
    void SetUp() override {
        RewardsTest::SetUp();
        LoadGame();
        roulette = UIManager::GetModule<UIRoulette>();
        ASSERT_NE(roulette, nullptr);
        // The tests address slots by position, so the number is settled before they run.
        ASSERT_EQ(roulette->slots.size(), 6u);
    }
    // Gives every other treasure a chance of zero, so the draw has one possible result. The
    // treasures themselves are changed, and a later call replaces the choice.
    void Only(const std::string& name) {
        for (auto& t : roulette->treasures)
            t.chance = t.name == name ? 1.0f : 0.0f;
    }
    // Opens the box, taps it, and waits for the prize card.
    void SpinToPrize() {
        ASSERT_TRUE(roulette->Open());
        Seconds(0.5f);
        roulette->tapButton->onClick();
        // The wait is built from spinTime, so it follows a change to the length of the spin.
        Seconds(0.5f + roulette->spinTime + 1.0f);
    }
    UIRoulette* roulette = nullptr;
};

TEST_F(RouletteTest, TheReelTurnsWholeTimesAndShowsTheWinnerOnlyOnItsSlot) {
    Only("Gems");
    SpinToPrize();
    // A full run recycles spinElements slots; a different number would leave the reel stopped off
    // its place.
    EXPECT_EQ(roulette->recycled, static_cast<int>(roulette->spinElements));
    // The winning slot rests where it started: the window's middle row.
    EXPECT_EQ(roulette->slots[1]->gameObject()->name(), "Win Slot");
    const UISprite winner = roulette->treasures[roulette->treasureWin].icon;
    for (size_t i = 0; i < roulette->slots.size(); ++i) {
        auto* icon = roulette->slots[i]
                         ->transform()
                         ->GetChild(0)
                         ->gameObject()
                         ->GetComponent<engine::Image>();
        // Slot 1 is the winner's own; the same icon in another slot would make the result look
        // doubtful.
        if (i == 1) continue;
        EXPECT_NE(icon->sprite(), winner) << "slot " << i;
    }
}

TEST_F(RouletteTest, ClaimingGivesExactlyTheAmountShown) {
    struct Case {
        const char* name;
        // A function and not a number, because the balance is read before and after the claim.
        std::function<int()> balance;
    };
    const Case cases[] = {
        {"Gold Coins", [] { return UserData::instance->moneys; }},
        {"Gems", [] { return UserData::instance->secondoryMoneys; }},
        {"Keys", [] { return UIManager::GetModule<UIKeys>()->collectedKeys; }},
    };
    for (const Case& c : cases) {
        Only(c.name);
        const int before = c.balance();
        SpinToPrize();
        // The amount is read back from the label, so the payment is held to what the player sees.
        const int shown = std::stoi(roulette->amountText->text());
        // The range is half open: count.x can come up, count.y cannot.
        EXPECT_GE(shown, static_cast<int>(roulette->treasures[roulette->treasureWin].count.x));
        EXPECT_LT(shown, static_cast<int>(roulette->treasures[roulette->treasureWin].count.y));
        // An early claim must do nothing, neither paying nor using up the prize, since the second
        // call has to pay in full.
        roulette->GiveTreasure();
        EXPECT_EQ(c.balance(), before) << "the claim control comes after 2 s";
        Seconds(1.2f);
        roulette->GiveTreasure();
        EXPECT_EQ(c.balance(), before + shown) << c.name;
        Seconds(0.6f);
        EXPECT_FALSE(Shown<UIRoulette>());
    }
}

TEST_F(RouletteTest, AnEmptyDrawDoesNotOpen) {
    roulette->bannedTreasures = "Gold Coins,Gems,Keys,Mystery Skin,Gear Skin";
    int closed = 0;
    roulette->onClose = [&closed] { ++closed; };
    // With every name banned the draw is empty, and Open has to report it rather than show a box
    // without a prize.
    EXPECT_FALSE(roulette->Open());
    EXPECT_FALSE(Shown<UIRoulette>());
}

}  // namespace

/*
 * Spins the fortune wheel in a loaded game and checks where it stops, what it pays and when it
 * closes. Draws are made certain by giving one prize all the chance, after which simulated time
 * carries the wheel through its opening, the spin and the display of the prize. OpenWheel opens
 * and spins by itself, while OpenWheelNotInstant waits for SpinWheel. A visit has one free spin
 * and one paid by a video, and spinsComplete counts them until the wheel closes.
 */
#include <cmath>

#include "engine/core/math.h"
#include "game/meta/rewards/reward_shop.h"
#include "game/meta/rewards/ui_fortune_wheel.h"
#include "game/meta/shop/ui_shop.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "tests/game/meta/rewards/rewards_fixture.h"

namespace {
using engine::Mathf::Repeat;

class FortuneWheelTest : public RewardsTest {
  protected:
    void SetUp() override {
        RewardsTest::SetUp();
        LoadGame();
        wheel = UIManager::GetModule<UIFortuneWheel>();
        ASSERT_NE(wheel, nullptr);
    }
    // Only the prize `i` can be drawn.
    void OnlyPrize(size_t i) {
        // Rewrites the chance of each prize, so a call fully replaces the one before it. The index
        // has to be valid, or no prize is left to draw.
        for (size_t j = 0; j < wheel->treasures.size(); ++j)
            wheel->treasures[j].chance = j == i ? 1.0f : 0.0f;
    }
    UIFortuneWheel* wheel = nullptr;
};

TEST_F(FortuneWheelTest, TheWheelStopsInsideThePrizesSectorAndPaysIt) {
    for (size_t i = 0; i < wheel->treasures.size(); ++i) {
        // Only gold is tried here, because its payout can be read directly from the money balance.
        if (wheel->treasures[i].treasureName.find("Gold") == std::string::npos) continue;
        OnlyPrize(i);
        const UIFortuneWheel::Treasure& t = wheel->treasures[i];
        const int before = Money();
        ASSERT_TRUE(wheel->OpenWheel());
        // The opening takes 0.8 s before the spin; the last 0.2 s let the prize be paid and shown.
        Seconds(0.8f + wheel->spinDuration + 0.2f);
        EXPECT_EQ(wheel->lastPrize, static_cast<int>(i));
        // Brings the angle into 0 to 360, the range in which the prize sectors are given.
        const float z = Repeat(wheel->wheel->transform()->localEulerAngles().z, 360.0f);
        EXPECT_GE(z, t.angle.x - 0.01f);
        EXPECT_LE(z, t.angle.y + 0.01f);
        EXPECT_EQ(Money(), before + t.count);
        EXPECT_TRUE(wheel->treasureGroup->gameObject()->activeSelf());
        wheel->CloseWheel();
        // The wheel must have finished closing before the next prize opens it again.
        Seconds(0.7f);
        EXPECT_FALSE(Shown<UIFortuneWheel>());
    }
}

TEST_F(FortuneWheelTest, TheSecondSpinCostsAVideoAndThenTheWheelCloses) {
    wheel->OpenWheelNotInstant();
    Seconds(0.6f);
    EXPECT_FALSE(wheel->spinning());
    wheel->SpinWheel();  // the free spin
    // The spin is counted when it starts, not when it stops.
    EXPECT_EQ(wheel->spinsComplete, 1);
    // Waits out the spin and the display of the prize, after which the button returns for the
    // second spin.
    Seconds(wheel->spinDuration + 5.0f);
    ASSERT_TRUE(wheel->spinButton->gameObject()->activeSelf());
    EXPECT_GT(wheel->spinButton->transform()->localScale().x, 0.8f) << "shown at full size again";
    VideosFail();
    wheel->SpinForVideo();
    EXPECT_EQ(wheel->spinsComplete, 1) << "a failed video spins nothing";
    EXPECT_TRUE(wheel->spinButton->gameObject()->activeSelf());
    // Removes the manager whose videos fail, so the next request goes through to a spin.
    engine::DestroyImmediate(ADManager::instance->gameObject());
    int closed = 0;
    wheel->onClose = [&closed] { ++closed; };
    wheel->SpinForVideo();
    EXPECT_EQ(wheel->spinsComplete, 2);
    Seconds(wheel->spinDuration + 6.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown<UIFortuneWheel>());
    // Closing clears the count, so the next visit has its free spin again.
    EXPECT_EQ(wheel->spinsComplete, 0);
}

TEST_F(FortuneWheelTest, CurrencyPrizesShowLongerThanSkinPrizes) {
    for (size_t i = 0; i < wheel->treasures.size(); ++i)
        if (wheel->treasures[i].treasureName == "Ruby") OnlyPrize(i);
    const int gems = UserData::instance->secondoryMoneys;
    wheel->OpenWheel();
    // This lands 4.0 s into the display, half a second before a 4.5 s display ends; the second
    // wait lands half a second after it.
    Seconds(0.8f + wheel->spinDuration + 4.0f);
    EXPECT_TRUE(wheel->treasureGroup->gameObject()->activeSelf()) << "4.5 s for money and gems";
    EXPECT_GT(UserData::instance->secondoryMoneys, gems);
    Seconds(1.0f);
    EXPECT_FALSE(wheel->treasureGroup->gameObject()->activeSelf());
}

TEST_F(FortuneWheelTest, SkinPrizesWithNothingToGiveAndEmptyDrawsStayShut) {
    // With every shop skin owned a "Character" prize would be shown and not
    // given, so it is left out.
    ASSERT_NE(RewardShop::Loaded(), nullptr);
    RewardShop::Loaded()->UnlockAll();
    for (size_t i = 0; i < wheel->treasures.size(); ++i)
        if (wheel->treasures[i].treasureName == "Character") OnlyPrize(i);
    // The only prize with a chance is one that has nothing left to give, so the draw list is empty
    // and OpenWheel refuses without showing the screen.
    EXPECT_TRUE(wheel->DrawList().empty());
    EXPECT_FALSE(wheel->OpenWheel());
    EXPECT_FALSE(Shown<UIFortuneWheel>());
    // The ban is a comma-separated list of prize names. All chances go back to 1, so the refusal
    // cannot come from zero chances.
    wheel->banned = "Gold,Ruby,Character,Board";
    for (auto& t : wheel->treasures)
        t.chance = 1;
    EXPECT_FALSE(wheel->CanOpen());
}

}  // namespace

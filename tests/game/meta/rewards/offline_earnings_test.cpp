/*
 * Checks the money paid for time away, first as plain arithmetic and then through the screen that
 * offers it. A stored time stamp becomes seconds away, the seconds become coins, and the screen
 * shows the sum with a larger one for a video. The screen tests fix the rate at 2 coins a minute
 * and write the stamp before they load the game or call Initialize, since the offer is worked out
 * then. Paying moves the stamp on, so the same absence is not paid twice.
 */
#include "game/meta/rewards/offline_earnings.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/meta/rewards/ui_offline_earnings.h"
#include "game/track/extensions.h"
#include "tests/game/meta/rewards/rewards_fixture.h"

namespace {
using engine::PlayerPrefs;
using HC::Core::Utilities;
namespace Offline = OfflineEarnings;

TEST(OfflineAmountTest, TimeAwayPaysPerMinuteUpToThreeHours) {
    // Two hours are 120 minutes, at 2 coins each 240. Five hours are cut to the 10800 s limit, 180
    // minutes, and give 360.
    EXPECT_EQ(Offline::Coins(2 * 3600, 2.0f, 10800), 240);
    EXPECT_EQ(Offline::Coins(5 * 3600, 2.0f, 10800), 360);
    // 89 s at 2 a minute is 2.97 coins, so cutting off the fraction would give 2.
    EXPECT_EQ(Offline::Coins(89, 2.0f, 10800), 3);  // rounded to the nearest coin
    EXPECT_EQ(Offline::Coins(0, 2.0f, 10800), 0);
    EXPECT_EQ(Offline::Coins(3600, 0.0f, 10800), 0);
}

TEST(OfflineAmountTest, OnlyAStampTheGameCouldHaveWrittenCounts) {
    const double now = 1.8e9;
    // 1800000000 - 1799996400.25 = 3599.75. The comma form has to read the same, as a stamp may
    // have been written under another locale.
    EXPECT_EQ(Offline::SecondsAway("1799996400.250", now), 3599.75);
    EXPECT_EQ(Offline::SecondsAway("1799996400,250", now), 3599.75);  // a decimal comma
    EXPECT_EQ(Offline::SecondsAway("1800000000", now), 0.0);
    // Stamps keep three decimals: one just written may read a hair ahead.
    EXPECT_EQ(Offline::SecondsAway("1800000000.0005", now), 0.0);
    // A refused stamp gives no value, which differs from zero seconds away. The list holds a time
    // a minute ahead, a number too large for a double, words that number parsers accept, and
    // digits followed by other characters.
    for (const char* bad :
         {"", "1800000060", "abc", "nan", "inf", "1e400", "-5", "0", "12 34", "1799996400x"})
        EXPECT_FALSE(Offline::SecondsAway(bad, now).has_value()) << bad;
}

class OfflineScreenTest : public RewardsTest {
  protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // The rate is a static hook shared by the whole process, so TearDown clears it again.
        UIOfflineEarnings::ratePerMinute = [] { return 2.0f; };
    }
    void TearDown() override {
        UIOfflineEarnings::ratePerMinute = nullptr;
        RewardsTest::TearDown();
    }
    // Writes the stamp the game would have left that many seconds ago, in the game's own text
    // format.
    void AwayFor(double seconds) {
        PlayerPrefs::SetString(Offline::kPreviousTimeKey,
                               Utilities::TimestampToString(Utilities::GetTimestamp() - seconds));
    }
    UIOfflineEarnings* screen() { return UIManager::GetModule<UIOfflineEarnings>(); }
};

TEST_F(OfflineScreenTest, ALaunchAfterTwoHoursOffersTheMoneyOnce) {
    AwayFor(2 * 3600);
    LoadGame();
    ASSERT_TRUE(Shown<UIOfflineEarnings>());
    EXPECT_EQ(screen()->earningsText->text(), "240");
    // The video sum is three times the plain one: 240 * 3 = 720.
    EXPECT_EQ(screen()->earningsForVideoText->text(), "720");
    const int before = Money();
    screen()->Give(false);
    EXPECT_EQ(Money(), before + 240);
    // A second call while the screen is still closing must not pay again.
    screen()->Give(false);
    EXPECT_EQ(Money(), before + 240) << "paid once";
    Seconds(2.6f);
    EXPECT_FALSE(Shown<UIOfflineEarnings>());
    // The next launch counts from the payment, not from the old stamp.
    EXPECT_FALSE(screen()->Initialize());
}

TEST_F(OfflineScreenTest, TheVideoPaysWhatItsLabelShows) {
    AwayFor(2 * 3600);
    LoadGame();
    const int before = Money();
    screen()->WatchAD();  // no advertisement manager: the reward is granted
    EXPECT_EQ(Money(), before + 720);
}

TEST_F(OfflineScreenTest, AFailedVideoPaysNothingAndKeepsTheOffer) {
    AwayFor(2 * 3600);
    LoadGame();
    VideosFail();
    const int before = Money();
    // The failed video leaves the offer open and the canvas answering, so the plain 240 can still
    // be taken afterwards.
    screen()->WatchAD();
    EXPECT_EQ(Money(), before);
    EXPECT_TRUE(screen()->offerOpen());
    EXPECT_TRUE(screen()->canvas->interactable());
    screen()->Give(false);
    EXPECT_EQ(Money(), before + 240);
}

TEST_F(OfflineScreenTest, SmallSumsFutureStampsAndGarbageOfferNothing) {
    AwayFor(300);  // 10 coins: not worth a screen
    LoadGame();
    EXPECT_FALSE(Shown<UIOfflineEarnings>());
    // 5.5 minutes at 2 coins give 11, the first whole sum above the 10 that was refused.
    AwayFor(330);  // 11 coins
    EXPECT_TRUE(screen()->Initialize());
    screen()->Give(false);
    // One value is no number; the other is a number far in the future. Both take the same path: a
    // log line, no offer and no money.
    for (const char* stored : {"tomorrow", "99999999999"}) {
        // A new capture for each value, so the line logged for the first cannot pass for the
        // second.
        engine::LogCapture log;
        PlayerPrefs::SetString(Offline::kPreviousTimeKey, stored);
        const int before = Money();
        EXPECT_FALSE(screen()->Initialize()) << stored;
        EXPECT_EQ(Money(), before);
        EXPECT_TRUE(log.Contains("no time the game wrote")) << stored;
    }
}

TEST_F(OfflineScreenTest, TheHubsSaveStampsLeavingAndABreakInTheBackgroundPays) {
    LoadGame();
    EXPECT_FALSE(Shown<UIOfflineEarnings>());
    // The simulated clock lets an hour pass at once, and the stamp is written and compared on that
    // same clock.
    engine::Time::SetWallClockSimulated(true);
    engine::Runtime::SendApplicationPause(true);  // the hub saves: the stamp is now
    const auto stamp = Utilities::ParseTimestamp(PlayerPrefs::GetString(Offline::kPreviousTimeKey));
    ASSERT_TRUE(stamp.has_value());
    EXPECT_NEAR(*stamp, Utilities::GetTimestamp(), 1.0);
    engine::Time::AdvanceWallClock(3600);
    engine::Runtime::SendApplicationPause(false);
    ASSERT_TRUE(Shown<UIOfflineEarnings>());
    // 60 minutes at 2 coins; coming back from the background takes the same path to an offer as a
    // launch.
    EXPECT_EQ(screen()->earningsText->text(), "120");
    // The switch is static, so the real clock is handed back for the tests that follow.
    engine::Time::SetWallClockSimulated(false);
}

}  // namespace

/*
 * Checks when the rating prompt agrees to appear and what each answer leads to. Build loads a
 * scene with the prompt and initializes it from the stored preferences; Shows then makes one
 * attempt and closes the prompt again, so attempts can follow one another. Wins in the session,
 * day marks and the count of earlier attempts decide whether Show opens it. Browser launches go to
 * a recorder, so the tests can read the address that would be opened.
 */
#include "engine/prefs/player_prefs.h"
#include "engine/services/browser.h"
#include "game/core/stage_manager.h"
#include "game/track/extensions.h"
#include "game/ui/ui_rate_us.h"
#include "tests/game/ui/ui_fixture.h"

namespace {
using engine::PlayerPrefs;
using HC::Core::StageManager;
using HC::Core::Utilities;

class RateUsTest : public UITestBase {
  protected:
    void SetUp() override {
        UITestBase::SetUp();
        // Static, so a value left by another test would otherwise decide whether the prompt
        // appears.
        StageManager::sessionLevelsPassedCount = 0;
        engine::Browser::SetLauncher([this](const std::vector<std::string>& argv) {
            // The last argument is taken as the address, whatever comes before it in the command.
            opened.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override {
        // The launcher captures this fixture, so it must be removed before the fixture is
        // destroyed.
        engine::Browser::SetLauncher(nullptr);
        UITestBase::TearDown();
    }
    // Kept apart from SetUp so that a test can store preferences first; initialization reads them.
    void Build() {
        Load([this](engine::Scene&, UIManager& ui) {
            rate = AddScreen<UIRateUs>(ui, "RateUs");
            for (int i = 0; i < 5; ++i)
                rate->stars.push_back(Child(*rate, "Star"));
        });
        rate->InitializeRateUs();
    }
    bool Shows() {
        rate->Show();
        const bool shown = rate->gameObject()->activeSelf();
        if (shown) {
            rate->Hide();
            // Outlasts the closing fade, because a Show during a hide does nothing and the next
            // attempt would wrongly count as refused.
            Seconds(0.4f);
        }
        return shown;
    }
    static std::string DaysAgo(double days) {
        // A day is 86400 s and fractions are allowed: 1.5 days gives a stamp 129600 s in the past.
        return Utilities::TimestampToString(Utilities::GetTimestamp() - days * 86400.0);
    }

    UIRateUs* rate = nullptr;
    std::vector<std::string> opened;
};

TEST_F(RateUsTest, AsksAfterTheSecondWinThenOnlyAfterThreeDayMarks) {
    Build();
    EXPECT_FALSE(rate->timestamp.empty()) << "a fresh install marks today";
    StageManager::sessionLevelsPassedCount = 1;
    EXPECT_FALSE(Shows());
    StageManager::sessionLevelsPassedCount = 2;
    EXPECT_TRUE(Shows()) << "first opportunity after the second win";
    EXPECT_EQ(rate->totalCount, 1);
    EXPECT_FALSE(Shows()) << "no day mark since";
    // Sets the day marks directly instead of ageing the stamp. Two marks are one short and three
    // are enough, after which the count starts again from 0.
    rate->daysPassed = 2;
    EXPECT_FALSE(Shows());
    rate->daysPassed = 3;
    EXPECT_TRUE(Shows());
    EXPECT_EQ(rate->daysPassed, 0);
}

TEST_F(RateUsTest, AnyRatingEndsThePromptsAndOnlyFiveStarsOpenTheStore) {
    Build();
    StageManager::sessionLevelsPassedCount = 2;
    rate->Show();
    // Ratings count from 1 and the list from 0, so a rating of 4 lights stars[0] to stars[3] and
    // leaves stars[4] dark.
    rate->SetStar(4);
    EXPECT_EQ(rate->rating, 4);
    EXPECT_FALSE(rate->stars[4]->gameObject()->activeSelf());
    EXPECT_TRUE(rate->stars[3]->gameObject()->activeSelf());
    rate->RateUs();
    EXPECT_TRUE(opened.empty());
    // A rating takes the count straight to 3, which ends the prompts: even five day marks do not
    // bring it back below.
    EXPECT_EQ(rate->totalCount, 3);
    EXPECT_EQ(rate->rating, 0);
    Seconds(0.4f);
    rate->daysPassed = 5;
    EXPECT_FALSE(Shows());

    HC::Core::User::instance->settings.gameURL = "https://store.test/calorie-dash";
    // Clearing the count undoes that end, so the same prompt can be opened again for the five-star
    // case.
    rate->totalCount = 0;
    rate->Show();
    rate->SetStar(5);
    rate->RateUs();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/calorie-dash"})
        << "five stars go to the store page";
}

TEST_F(RateUsTest, StoredStampsMarkDaysAndABadStampCountsAsMissing) {
    PlayerPrefs::SetInt(UIRateUs::kDaysPassedKey, 1);
    PlayerPrefs::SetString(UIRateUs::kTimeStampKey, DaysAgo(1.5));
    Build();
    EXPECT_EQ(rate->daysPassed, 2) << "more than a day since the last mark";
    // A few seconds of tolerance cover the real time that passes between the marking and this
    // check.
    EXPECT_LT(Utilities::SecondsPassedFromTimestamp(rate->timestamp), 5.0f) << "marked now";

    PlayerPrefs::SetString(UIRateUs::kTimeStampKey, DaysAgo(0.5));
    rate->InitializeRateUs();
    // The stored count is still 1, since the first initialization raised only the field. Reading
    // it again gives 1, and half a day adds nothing.
    EXPECT_EQ(rate->daysPassed, 1) << "less than a day: no mark";

    PlayerPrefs::SetString(UIRateUs::kTimeStampKey, "yesterday-ish");
    rate->InitializeRateUs();
    // A stamp that can't be parsed adds no day mark, and the current time takes its place.
    EXPECT_EQ(rate->daysPassed, 1);
    EXPECT_LT(Utilities::SecondsPassedFromTimestamp(rate->timestamp), 5.0f);

    // Saving through the hub writes the prompt's fields back to the preferences, including the
    // stamp that replaced the bad one.
    HC::Core::User::instance->SaveData();
    EXPECT_EQ(PlayerPrefs::GetString(UIRateUs::kTimeStampKey), rate->timestamp);
    EXPECT_EQ(PlayerPrefs::GetInt(UIRateUs::kDaysPassedKey), 1);
}

}  // namespace

/*
 * Checks the timers of UICounterManager: running, finishing, saving and resuming them. Build
 * stores optional saved text, loads a scene with three timers, one of each kind, and calls
 * InitializeTimer. Real-time timers count down as frames pass, timestamp timers also lose the time
 * the game was closed, and manual ones count up by explicit steps. Completion handlers add the
 * timer's name to the completed list, which the tests compare.
 */
#include "engine/prefs/player_prefs.h"
#include "game/track/extensions.h"
#include "game/ui/ui_counter_manager.h"
#include "tests/game/ui/ui_fixture.h"

namespace {
using engine::PlayerPrefs;
using HC::Core::Utilities;

class CountersTest : public UITestBase {
  protected:
    void SetUp() override {
        UITestBase::SetUp();
        UICounterManager::countersEnabled = false;
    }
    void Build(const std::string& stored = "") {
        // Saved text has to be in the prefs before the screen is loaded and initialised, or there
        // would be nothing to resume.
        if (!stored.empty()) PlayerPrefs::SetString(UICounterManager::kCountersKey, stored);
        Load([this](engine::Scene&, UIManager& ui) {
            counters = AddScreen<UICounterManager>(ui, "Counters");
            counters->gameObject()->SetActive(true);
            engine::RectTransform* row = Child(*counters, "Row");
            auto* counter = row->gameObject()->AddComponent<UICounter>();
            counter->timerNameText =
                Child(*row, "Name")->gameObject()->AddComponent<engine::Text>();
            counter->timerTimeText =
                Child(*row, "Time")->gameObject()->AddComponent<engine::Text>();
            // The row serves as a template only, so it stays hidden itself.
            row->gameObject()->SetActive(false);
            counters->timerTemplate = row->gameObject();
            // Timer takes its entry by index, so the entries must exist first.
            counters->timersData.resize(3);
            Timer(0, "bonus", CountType::realtime, 90);
            Timer(1, "chest", CountType::timestamp, 900);
            Timer(2, "steps", CountType::manual, 5);
        });
        counters->InitializeTimer();
    }
    void Timer(int i, const char* name, CountType type, float total) {
        CounterData& d = counters->timersData[i];
        d.timerName = name;
        d.timerCountType = type;
        d.timeTotal = total;
        // The handler captures the pointer and not a copy of the text, so names must outlive the
        // timers, as string literals do.
        d.onTimerComplete += [this, name] { completed.push_back(name); };
    }
    CounterData& data(int i) { return counters->timersData[i]; }
    // Valid only for a timer that already has its row, since _UITimer is followed without a check.
    std::string timeText(int i) { return data(i)._UITimer->timerTimeText->text(); }
    static std::string Ago(double seconds) {
        return Utilities::TimestampToString(Utilities::GetTimestamp() - seconds);
    }

    UICounterManager* counters = nullptr;
    std::vector<std::string> completed;
};

TEST_F(CountersTest, RealTimeTimerCountsUnscaledTimeAndFinishes) {
    Build();
    // With scaled time stopped, the timer can only advance on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    counters->RunTimer("bonus");
    ASSERT_NE(data(0)._UITimer, nullptr);
    EXPECT_EQ(timeText(0), "01:30");
    EXPECT_EQ(data(0)._UITimer->timerNameText->text(), "bonus");
    EXPECT_EQ(counters->timers.size(), 1u);
    // 90 - 30.5 leaves 59.5 s, and the text rounds down to 00:59.
    Seconds(30.5f);
    EXPECT_EQ(timeText(0), "00:59");
    // Leaves 0.5 s, so the timer is not complete yet. The next second finishes it.
    Seconds(59.0f);
    EXPECT_TRUE(completed.empty());
    Seconds(1.0f);
    EXPECT_EQ(completed, std::vector<std::string>{"bonus"});
    EXPECT_FALSE(data(0).timerActivated);
    EXPECT_TRUE(counters->timers.empty());
}

TEST_F(CountersTest, SavedTimersResumeByTheirKind) {
    // An entry reads name+seconds+time of saving, closed by a slash. The chest has 600 - 1000 =
    // -400 s left, which is held at 0.
    Build("bonus+80+" + Ago(1000) + "/chest+600+" + Ago(1000) + "/");
    EXPECT_TRUE(data(0).timerActivated);
    EXPECT_FLOAT_EQ(data(0).timeEstimated, 80.0f) << "closed time does not count for real time";
    EXPECT_TRUE(data(1).timerActivated);
    EXPECT_FLOAT_EQ(data(1).timeEstimated, 0.0f) << "600 s left, 1000 s closed";
    Frames(1);
    EXPECT_EQ(completed, std::vector<std::string>{"chest"}) << "finishes at once";
}

TEST_F(CountersTest, StoredEntriesThatDoNotReadAreSkipped) {
    // In turn: an unreadable number, an unreadable time, no fields at all, a good entry, and a
    // name that no timer has. The good one is manual, so the 10 s since saving take nothing off
    // its 2.
    Build("bonus+abc+" + Ago(10) + "/chest+100+soon/garbage/steps+2+" + Ago(10) + "/nobody+5+" +
          Ago(1) + "/");
    EXPECT_FALSE(data(0).timerActivated);
    EXPECT_FALSE(data(1).timerActivated);
    EXPECT_TRUE(data(2).timerActivated) << "the good entry still loads";
    EXPECT_FLOAT_EQ(data(2).timeEstimated, 2.0f);
}

TEST_F(CountersTest, SaveWritesRunningTimersInWholeSeconds) {
    Build();
    // The given value replaces the timer's total of 90. It is saved as 120, cut off and not
    // rounded up to 121.
    counters->RunTimer("bonus", 120.7f);
    // Zero does not mean finished for a manual timer, which counts up, so it is saved as running.
    counters->RunTimer("steps", 0.0f);
    HC::Core::User::instance->SaveData();
    const std::string saved = PlayerPrefs::GetString(UICounterManager::kCountersKey);
    const auto first = saved.find('/');
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(saved.substr(0, 10), "bonus+120+");
    // The prefix is 10 characters long, so the time of saving runs from there to the slash. A few
    // seconds of slack cover a slow run.
    EXPECT_LT(Utilities::SecondsPassedFromTimestamp(saved.substr(10, first - 10)), 5.0f);
    EXPECT_EQ(saved.substr(first + 1, 8), "steps+0+");
    EXPECT_EQ(saved.back(), '/');
}

TEST_F(CountersTest, ManualTimerCountsStepsAndShowsLevels) {
    Build();
    counters->RunTimer("steps", 0.0f);
    EXPECT_EQ(timeText(2), "LVL 0/5");
    // An amount of -1 raises the level by one, so four calls lead from 0 to 4 of 5.
    for (int i = 0; i < 4; ++i)
        counters->ManualCountTimer(-1, 2);
    EXPECT_EQ(timeText(2), "LVL 4/5");
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(data(2).timeEstimated, 4.0f) << "frames do not count steps";
    counters->ManualCountTimer(-1, 2);
    EXPECT_EQ(completed, std::vector<std::string>{"steps"});
    counters->ManualCountTimer(-1, 7);  // no such timer: nothing
}

}  // namespace

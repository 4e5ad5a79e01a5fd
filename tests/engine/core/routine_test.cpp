/*
 * Checks what runs over time or on demand around the frame loop: coroutine routines, delayed
 * calls, fixed steps, events, random numbers and resources. A routine runs up to its first wait
 * when it is started and is resumed by runtime ticks, so the tests start it, advance a set number
 * of frames and compare what was logged. The time scale slows or stops the scaled waits and leaves
 * the unscaled ones alone. Seeds, templates and the assets folder are process-wide, so the tests
 * that need them set them first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

using namespace engine;

namespace {
class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::ResetForTests(); }
    void TearDown() override { Runtime::ResetForTests(); }
    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            Runtime::Tick(dt);
    }
};

// The coroutine keeps only a reference to the log, so the vector must live as long as the routine
// may still run.
Routine WaitScaled(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await WaitForSeconds(0.5f);
    log.push_back("scaled");
}

Routine WaitUnscaled(std::vector<std::string>& log) {
    co_await WaitForSecondsRealtime(0.5f);
    log.push_back("unscaled");
}

Routine Child(std::vector<std::string>& log) {
    co_await NextFrame();
    log.push_back("child");
}

Routine Parent(std::vector<std::string>& log) {
    co_await Child(log);
    log.push_back("parent");
}

// Counts once on starting and once for each frame it is resumed in. It has no end of its own, so a
// test must stop it, directly or through its owner.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}
}  // namespace

TEST_F(RoutineTest, StartsAtOnceAndWaitsScaledOrUnscaledTime) {
    std::vector<std::string> log;
    Time::SetTimeScale(0.5f);
    Routines::Start(WaitScaled(log));
    Routines::Start(WaitUnscaled(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Frames(5);  // 0.5 s unscaled, 0.25 s scaled
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "unscaled"}));
    // Five more frames bring the scaled clock to 0.5 s as well.
    Frames(5);
    EXPECT_EQ(log.back(), "scaled");
    EXPECT_EQ(Routines::runningCount(), 0);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsOnly) {
    std::vector<std::string> log;
    Time::SetTimeScale(0.0f);
    Routines::Start(WaitScaled(log));
    Routines::Start(WaitUnscaled(log));
    // 2 s of unscaled time, four times the wait, while the scaled clock stands still.
    Frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "unscaled"}));
}

TEST_F(RoutineTest, ChildRoutineRunsBeforeParentResumes) {
    std::vector<std::string> log;
    Routines::Start(Parent(log));
    EXPECT_TRUE(log.empty());
    // The child ends in this tick, but its parent goes on only in the next one.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"child"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(RoutineTest, StopsWithItsOwner) {
    GameObject* go = GameObject::Create("owner");
    auto* c = go->AddComponent<Component>();
    int ticks = 0;
    c->StartRoutine(Forever(ticks));
    Frames(3);
    // One count from the start itself and one for each of the three frames.
    EXPECT_EQ(ticks, 4);
    go->SetActive(false);
    Frames(3);
    EXPECT_EQ(ticks, 4);

    GameObject* other = GameObject::Create("other");
    auto* c2 = other->AddComponent<Component>();
    int ticks2 = 0;
    c2->StartRoutine(Forever(ticks2));
    Destroy(other);  // it still runs in this frame, then never again
    Frames(3);
    // One count from the start and one from the frame in which the object was destroyed.
    EXPECT_EQ(ticks2, 2);
    // Counts the first owner's routine too: deactivation ended it and did not merely suspend it.
    EXPECT_EQ(Routines::runningCount(), 0);
}

TEST_F(RoutineTest, StopByHandleAndWaitUntil) {
    int ticks = 0;
    RoutineHandle h = Routines::Start(Forever(ticks));
    EXPECT_TRUE(Routines::IsRunning(h));
    Routines::Stop(h);
    Frames(2);
    // The one count comes from the start; the routine was stopped before any tick could resume it.
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(Routines::IsRunning(h));

    bool flag = false, done = false;
    // The flags are passed as parameters and not captured, because the lambda is a temporary that
    // is gone when the routine resumes. Reference parameters are kept in the coroutine's own
    // frame.
    Routines::Start([](bool& f, bool& d) -> Routine {
        co_await WaitUntil([&f] { return f; });
        d = true;
    }(flag, done));
    Frames(3);
    EXPECT_FALSE(done);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, DelayedCallsInBothClocks) {
    std::vector<std::string> log;
    Time::SetTimeScale(0.0f);
    DelayedCalls::Add(0.3f, [&] { log.push_back("scaled"); });
    DelayedCalls::Add(
        0.3f, [&] { log.push_back("unscaled"); }, true);
    // 0.4 s of unscaled time passes the 0.3 s delay, while the call on the scaled clock has not
    // moved at all. It comes due only after the scale is back at 1.
    Frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled"}));
    Time::SetTimeScale(1.0f);
    Frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled", "scaled"}));

    auto id = DelayedCalls::Add(0.1f, [&] { log.push_back("cancelled"); });
    DelayedCalls::Cancel(id);
    Frames(3);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, FixedStepsFollowScaledTime) {
    Time::SetFixedDeltaTime(0.02f);
    Time::SetTimeScale(0.5f);
    double before = Time::fixedTime();
    Frames(10, 0.04f);  // 0.2 s scaled: ten fixed steps
    EXPECT_NEAR(Time::fixedTime() - before, 0.2, 1e-6);
    // The unscaled clock ignores the scale: 10 * 0.04 = 0.4 s, twice the scaled time.
    EXPECT_NEAR(Time::unscaledTime(), 0.4, 1e-6);
    EXPECT_EQ(Time::frameCount(), 10);
}

TEST(EventTest, CallsInSubscriptionOrderAndUnsubscribes) {
    Event<int> e;
    std::vector<int> calls;
    e.Invoke(1);  // no subscribers: nothing happens
    // Each subscriber logs the value times ten plus its own number, so 12 is the second subscriber
    // hearing 1.
    auto first = e.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    e += [&](int v) { calls.push_back(v * 10 + 2); };
    e.Invoke(1);
    e.Unsubscribe(first);
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 22}));
}

TEST(EventTest, SubscribingFromManyThreadsLosesNothing) {
    Event<> e;
    std::atomic<int> count{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                e.Subscribe([&] { count++; });
        });
    for (auto& t : threads)
        t.join();
    // Invoked only after all threads have joined, so the 4 * 200 = 800 subscribers are in place.
    e.Invoke();
    EXPECT_EQ(count.load(), 800);
}

TEST(RandomTest, RangesRespectTheirBounds) {
    // A fixed seed makes the run repeatable, so whether the minimum turns up does not vary from
    // run to run.
    Random::InitState(42);
    bool sawMin = false;
    for (int i = 0; i < 1000; ++i) {
        // The integer range leaves out its upper bound, so only 0, 1 and 2 may appear; the float
        // range may reach its own.
        int v = Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        sawMin |= v == 0;
        float f = Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin);
    // With equal bounds there is nothing to choose from, and the bound itself comes back.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    int a = Random::Range(0, 1000000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(ResourcesTest, RefusesNamesOutsideTheAssetsFolder) {
    auto root = std::filesystem::temp_directory_path() / "cd_resources_test";
    std::filesystem::create_directories(root / "levels");
    { std::ofstream(root / "levels" / "a.json") << "{}"; }
    // The stream above is closed at the end of its block, so the file is complete before it is
    // loaded.
    Resources::SetAssetsRoot(root);
    LogCapture capture;
    EXPECT_EQ(Resources::LoadText("levels/a.json").value_or(""), "{}");
    // Three forms are refused: a leading step upwards, an absolute path, and a path that enters a
    // valid folder and then climbs out of it.
    EXPECT_FALSE(Resources::LoadText("../etc/passwd"));
    EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
    EXPECT_FALSE(Resources::LoadText("levels/../../x"));
    EXPECT_TRUE(capture.Contains("outside the assets folder", LogLevel::Error));
    // The listing gives bare file names without the folder.
    EXPECT_EQ(Resources::ListFolder("levels", ".json"), (std::vector<std::string>{"a.json"}));
    std::filesystem::remove_all(root);
}

TEST(ResourcesTest, TemplatesBuildFreshObjects) {
    Runtime::ResetForTests();
    // A template is a function that fills a root made for it. It runs for each instance, so no two
    // share a child, and the root takes the template's name.
    Resources::RegisterTemplate(
        "Coin", [](GameObject& root) { GameObject::Create("mesh", &root.transform()); });
    GameObject* a = Resources::Instantiate("Coin");
    GameObject* b = Resources::Instantiate("Coin");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Coin");
    EXPECT_NE(a->transform().Find("mesh"), nullptr);
    LogCapture capture;
    // An unknown name gives null and a warning that contains the name.
    EXPECT_EQ(Resources::Instantiate("Nope"), nullptr);
    EXPECT_TRUE(capture.Contains("Nope", LogLevel::Warning));
    Runtime::ResetForTests();
}

TEST(RandomTest, FreshGeneratorsFollowTheSeedWhenReproducible) {
    Random::SetReproducible(true);
    Random::InitState(99);
    // In reproducible mode a fresh generator is derived from the seeded state, so seeding again
    // with 99 must give the same first number.
    uint32_t a = Random::FreshGenerator()();
    Random::InitState(99);
    uint32_t b = Random::FreshGenerator()();
    // The mode is process-wide, so it is switched off again before the check.
    Random::SetReproducible(false);
    EXPECT_EQ(a, b);
}

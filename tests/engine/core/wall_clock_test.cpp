/*
 * Checks the two modes of the wall clock: following the system clock, or running as a simulation
 * that frame ticks and explicit advances move forward. The mode is shared static state, so the
 * fixture resets the runtime both before and after each test.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace {
using engine::Time;

double SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

class WallClockTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Runtime::ResetForTests(); }
    void TearDown() override { engine::Runtime::ResetForTests(); }
};

TEST_F(WallClockTest, TheSystemClockUnlessSimulated) {
    EXPECT_FALSE(Time::wallClockSimulated());
    // The two clocks are read one after the other, so a second of difference is allowed.
    EXPECT_NEAR(Time::utcNow(), SystemNow(), 1.0);
    Time::AdvanceWallClock(3600);  // only a simulated clock can be moved
    EXPECT_NEAR(Time::utcNow(), SystemNow(), 1.0);
}

TEST_F(WallClockTest, ASimulatedClockMovesWithTheFramesAndSkipsTheBackground) {
    Time::SetWallClockSimulated(true);
    const double start = Time::utcNow();
    EXPECT_NEAR(start, SystemNow(), 1.0);
    for (int i = 0; i < 600; ++i)
        engine::Runtime::Tick(1.0f / 60.0f);
    // 600 ticks of 1/60 s add up to 10 s, however long the loop really takes.
    EXPECT_NEAR(Time::utcNow() - start, 10.0, 1e-3);
    Time::AdvanceWallClock(7200);
    EXPECT_NEAR(Time::utcNow() - start, 7210.0, 1e-3);
    Time::AdvanceWallClock(-50);  // a clock is never put back
    EXPECT_NEAR(Time::utcNow() - start, 7210.0, 1e-3);
}
}  // namespace

/*
 * Checks the parallel loops and the action runner: each index or action runs once, the worker
 * bound holds, pieces really overlap when allowed, and exceptions reach the caller. Worker threads
 * record what they did in atomics, in separate cells or under a mutex, and the test thread reads
 * the results once the call has returned. That relies on each call waiting for all its work.
 * Concurrency measures the overlap by tracking how many callers are inside Enter and the highest
 * count seen.
 */
#include "engine/parallel/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Counts how many calls are inside the tracked section at once.
class Concurrency {
  public:
    void Enter() {
        int now = ++active_;
        int seen = peak_.load();
        // A failed exchange loads the current peak into seen, so the loop ends once this thread
        // has stored its count or another has stored one at least as high. With now at 3 and a
        // peak that has just become 4, it stops without writing.
        while (now > seen && !peak_.compare_exchange_weak(seen, now)) {
        }
        // Staying a moment lets other workers pile in if the bound allows it.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        --active_;
    }
    int peak() const { return peak_; }

  private:
    std::atomic<int> active_{0};
    std::atomic<int> peak_{0};
};

struct LoopCase {
    int begin, end, maxWorkers;
};

class ParallelForTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(ParallelForTest, VisitsEveryIndexOfTheRangeExactlyOnce) {
    auto [begin, end, maxWorkers] = GetParam();
    // The offset maps index -100 to slot 0 and the highest index, 1499, to slot 1599, which fits
    // in the 2000 slots.
    const int offset = 100;  // ranges start at -100 at the lowest
    std::vector<std::atomic<int>> visits(2000);
    Parallel::For(begin, end, maxWorkers, [&](int i) { ++visits[i + offset]; });
    std::vector<std::atomic<int>> ranged(2000);
    // The pieces are half-open: hi belongs to the next piece and must not be visited here.
    Parallel::ForRange(begin, end, maxWorkers, [&](int lo, int hi) {
        for (int i = lo; i < hi; ++i)
            ++ranged[i + offset];
    });
    // The check covers slots outside the range too, so a visit before begin or after end is
    // caught.
    for (int i = 0; i < static_cast<int>(visits.size()); ++i) {
        int expected = (i - offset >= begin && i - offset < end) ? 1 : 0;
        ASSERT_EQ(visits[i], expected) << "index " << i - offset;
        ASSERT_EQ(ranged[i], expected) << "index " << i - offset;
    }
}

// The edge cases are a single index, an empty range, a reversed range that must visit nothing, a
// bound of 0 that must still do all the work, and a bound of 1000.
INSTANTIATE_TEST_SUITE_P(Ranges, ParallelForTest,
                         ::testing::Values(LoopCase{0, 1000, 8}, LoopCase{-100, 100, 3},
                                           LoopCase{5, 6, 8}, LoopCase{10, 10, 4},
                                           LoopCase{10, 5, 4}, LoopCase{0, 500, 1},
                                           LoopCase{0, 500, 0}, LoopCase{0, 1500, 1000}));

class WorkerBoundTest : public ::testing::TestWithParam<int> {};

TEST_P(WorkerBoundTest, NeverRunsMoreWorkersThanAllowed) {
    const int maxWorkers = GetParam();
    Concurrency loop, ranges, actions;
    Parallel::For(0, 300, maxWorkers, [&](int) { loop.Enter(); });
    Parallel::ForRange(0, 300, maxWorkers, [&](int lo, int hi) {
        for (int i = lo; i < hi; ++i)
            ranges.Enter();
    });
    std::vector<std::function<void()>> work(40, [&] { actions.Enter(); });
    Parallel::Invoke(work, maxWorkers);
    EXPECT_LE(loop.peak(), maxWorkers);
    EXPECT_LE(ranges.peak(), maxWorkers);
    EXPECT_LE(actions.peak(), maxWorkers);
    // An upper bound alone would also hold if nothing ran; this shows that the loop did.
    EXPECT_GE(loop.peak(), 1);
}

INSTANTIATE_TEST_SUITE_P(Bounds, WorkerBoundTest, ::testing::Values(1, 2, 3, 8));

// Four loops started together (like the four channels of a blur), each with
// its own bound of 8, keep that bound and finish their own work.
TEST(ParallelTest, NestedLoopsKeepTheirOwnBound) {
    constexpr int kLoops = 4, kRows = 200;
    // Atomics cannot be copied or moved, so the vector is made at its full size and never grows.
    std::vector<Concurrency> perLoop(kLoops);
    std::vector<std::vector<int>> rows(kLoops, std::vector<int>(kRows, 0));
    std::vector<std::function<void()>> loops;
    for (int c = 0; c < kLoops; ++c)
        loops.push_back([&, c] {
            // c is captured by value because the actions run after the for loop that declares it
            // has ended.
            Parallel::For(0, kRows, 8, [&, c](int y) {
                perLoop[c].Enter();
                // Each call writes a cell of its own, so no lock is needed. With 200 rows the
                // values never collide: loop 2, row 7 gives 2007.
                rows[c][y] = c * 1000 + y;
            });
        });
    // Up to 4 x 8 pieces may run in total, but each loop is counted by itself and must stay within
    // 8.
    Parallel::Invoke(loops, 4);
    for (int c = 0; c < kLoops; ++c) {
        EXPECT_LE(perLoop[c].peak(), 8);
        for (int y = 0; y < kRows; ++y)
            ASSERT_EQ(rows[c][y], c * 1000 + y);
    }
}

// Two pieces that each wait for the other can only finish if two workers
// really run at once.
TEST(ParallelTest, RunsPiecesAtTheSameTimeWhenAllowed) {
    std::mutex mutex;
    std::condition_variable arrived;
    int present = 0;
    bool metEachOther[2] = {false, false};
    Parallel::For(0, 2, 2, [&](int i) {
        std::unique_lock lock(mutex);
        ++present;
        arrived.notify_all();
        // Waiting releases the mutex, so the other piece can enter. If the pieces ran one after
        // the other, the first would give up after 20 s with false and the second would see
        // present at 2 at once, so the test fails instead of hanging.
        metEachOther[i] =
            arrived.wait_for(lock, std::chrono::seconds(20), [&] { return present == 2; });
    });
    EXPECT_TRUE(metEachOther[0]);
    EXPECT_TRUE(metEachOther[1]);
}

TEST(ParallelTest, InvokeRunsEveryActionOnceAndWaitsForAll) {
    std::vector<std::atomic<int>> runs(16);
    std::vector<std::function<void()>> actions;
    for (int i = 0; i < 16; ++i)
        actions.push_back([&, i] {
            // Delays of 0 to 300 microseconds spread the finishing times, so a return before the
            // slowest action would show as a missing count.
            std::this_thread::sleep_for(std::chrono::microseconds(100 * (i % 4)));
            ++runs[i];
        });
    Parallel::Invoke(actions);
    for (auto& count : runs)
        EXPECT_EQ(count, 1);
    // An empty list must simply return.
    Parallel::Invoke({});
}

TEST(ParallelTest, AnExceptionInAPieceReachesTheCaller) {
    auto failing = [](int i) {
        if (i == 17) throw std::runtime_error("piece 17");
    };
    EXPECT_THROW(Parallel::For(0, 100, 8, failing), std::runtime_error);
    // A bound of 1 must pass the exception on just as several workers do.
    EXPECT_THROW(Parallel::For(0, 100, 1, failing), std::runtime_error);
    // The exception has to keep its own type on the way to the caller.
    EXPECT_THROW(Parallel::Invoke({[] {}, [] { throw std::logic_error("action"); }}),
                 std::logic_error);
}

}  // namespace
}  // namespace engine

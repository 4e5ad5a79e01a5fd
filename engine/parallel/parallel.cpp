#include "engine/parallel/parallel.h"

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <map>
#include <memory>
#include <mutex>

namespace engine {

namespace {
// One arena per worker bound, kept for the process: an arena caps how many
// threads work inside it, and building one per call would cost more than
// small loops save.
tbb::task_arena& ArenaFor(int maxWorkers) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<tbb::task_arena>> arenas;
    std::lock_guard lock(mutex);
    auto& arena = arenas[maxWorkers];
    if (!arena) arena = std::make_unique<tbb::task_arena>(maxWorkers);
    return *arena;
}

int Bound(int maxWorkers) {
    // The machine's count, not the current arena's, so a loop nested in a
    // smaller loop keeps its own bound.
    int cores = tbb::info::default_concurrency();
    if (maxWorkers <= 0 || maxWorkers > cores) return cores;
    return maxWorkers;
}

template <typename Chunk>
void Run(int begin, int end, int maxWorkers, size_t grain, const Chunk& chunk) {
    if (end <= begin) return;
    int workers = Bound(maxWorkers);
    if (workers == 1 || end - begin == 1) {
        chunk(begin, end);
        return;
    }
    ArenaFor(workers).execute([&] {
        tbb::parallel_for(tbb::blocked_range<int>(begin, end, grain),
                          [&](const tbb::blocked_range<int>& r) { chunk(r.begin(), r.end()); });
    });
}
}  // namespace

void Parallel::For(int begin, int end, int maxWorkers, const std::function<void(int)>& body) {
    Run(begin, end, maxWorkers, 1, [&](int lo, int hi) {
        for (int i = lo; i < hi; ++i)
            body(i);
    });
}

void Parallel::ForRange(int begin, int end, int maxWorkers,
                        const std::function<void(int lo, int hi)>& body) {
    Run(begin, end, maxWorkers, 1, body);
}

void Parallel::Invoke(const std::vector<std::function<void()>>& actions, int maxWorkers) {
    For(0, static_cast<int>(actions.size()), maxWorkers, [&](int i) { actions[i](); });
}

}  // namespace engine

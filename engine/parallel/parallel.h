#pragma once
// Parallel loops with a bounded number of workers, for work that splits into
// independent pieces (rows of an image, channels of a blur). Every call blocks
// until all pieces are done; the calling thread takes part as one of the
// workers. An exception thrown by a piece reaches the caller.

#include <functional>
#include <vector>

namespace engine {

class Parallel {
  public:
    // maxWorkers <= 0 means as many as the machine has cores.
    // Calls body(i) for every i in [begin, end), at most maxWorkers at a time.
    static void For(int begin, int end, int maxWorkers, const std::function<void(int)>& body);
    // Calls body(lo, hi) on sub-ranges that cover [begin, end) exactly once;
    // cheaper than For when each index is a small amount of work.
    static void ForRange(int begin, int end, int maxWorkers,
                         const std::function<void(int lo, int hi)>& body);
    // Runs every action, at most maxWorkers at a time, and waits for all.
    static void Invoke(const std::vector<std::function<void()>>& actions, int maxWorkers = 0);
};

}  // namespace engine

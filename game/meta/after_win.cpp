/*
 * Plays the screens after a win as a chain. Add keeps the steps sorted, Run starts from the first,
 * and Next shows one step and returns, to be called again by that step's `done`. When no step is
 * left, the callback given to Run is called.
 */
#include "game/meta/after_win.h"

#include <algorithm>

#include "engine/core/runtime.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietAfterWinSequence =
    engine::Runtime::DeclareQuiet(typeid(AfterWinSequence));

void AfterWinSequence::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AfterWinSequence::Add(Step step) {
    auto at = std::upper_bound(steps_.begin(), steps_.end(), step.order,
                               [](int order, const Step& s) { return order < s.order; });
    steps_.insert(at, std::move(step));
}

void AfterWinSequence::Run(std::function<void()> then) {
    if (running_) return;
    running_ = true;
    then_ = std::move(then);
    next_ = 0;
    Next();
}

void AfterWinSequence::Next() {
    while (next_ < steps_.size()) {
        const Step& step = steps_[next_++];
        if (step.wanted && !step.wanted()) continue;
        if (!step.show) continue;
        current_ = step.name;
        // A step shown with serial 3 raises it to 4 on its first `done`, so a second call no
        // longer matches.
        int serial = ++serial_;
        engine::Ref<AfterWinSequence> self(this);
        step.show([self, serial] {
            AfterWinSequence* sequence = self.get();
            if (!sequence || sequence->serial_ != serial) return;
            ++sequence->serial_;
            sequence->Next();
        });
        return;
    }
    current_.clear();
    running_ = false;
    // The running state is cleared first, so `then` may start another Run.
    if (auto then = std::move(then_)) then();
}

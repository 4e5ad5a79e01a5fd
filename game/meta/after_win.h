#pragma once
// The screens that follow a won level, one after another, before the next
// level loads: the skin progress and the leagues, then the reward games.
// A screen joins with a step: where it stands in the order, whether it wants
// to show after this win, and how it shows itself; it calls `done` when the
// player closes it, and the next step follows. The finish screen's "done"
// control runs the sequence, and the restart comes only once it is over.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"

class AfterWinSequence : public engine::Component {
  public:
    static inline AfterWinSequence* instance = nullptr;

    // Where each screen stands; a screen of its own picks a number between.
    enum Order : int {
        SkinProgress = 100,
        Leagues = 200,
        ChestRoom = 300,
        FortuneWheel = 400,
        Roulette = 500,
        Lottery = 600,
        Gifts = 700,
    };

    struct Step {
        int order = 0;
        std::string name;
        // Asked when the sequence reaches the step; null: always.
        std::function<bool()> wanted;
        // Shows the screen; `done` moves on (once; later calls do nothing).
        std::function<void(std::function<void()> done)> show;
    };

    void Awake() override { instance = this; }
    void OnDestroy() override;

    // Steps of equal order run in the order they joined.
    void Add(Step step);
    const std::vector<Step>& steps() const { return steps_; }

    // Runs every step that wants to show, in order, then `then`. A second
    // call while it runs does nothing.
    void Run(std::function<void()> then);
    bool running() const { return running_; }
    // The step on screen, empty when none.
    const std::string& currentStep() const { return current_; }

  private:
    void Next();

    std::vector<Step> steps_;
    std::function<void()> then_;
    size_t next_ = 0;
    bool running_ = false;
    std::string current_;
    // Tells a step's late `done` from the current one.
    int serial_ = 0;
};

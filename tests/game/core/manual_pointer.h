#pragma once
// A pointer the test moves by hand: each call takes effect in the next
// frame's input phase, in pixels, the way a device backend feeds it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/input/backend.h"
#include "engine/input/input.h"

class ManualPointer : public engine::InputBackend {
  public:
    static std::shared_ptr<ManualPointer> Install() {
        auto p = std::make_shared<ManualPointer>();
        engine::InputBackend::Install(p);
        return p;
    }
    void Press(engine::Vector2 px) {
        pending_.push_back([px] { engine::InputFeed::Press(px); });
    }
    void Move(engine::Vector2 px) {
        pending_.push_back([px] { engine::InputFeed::Move(px); });
    }
    void Release(engine::Vector2 px) {
        pending_.push_back([px] { engine::InputFeed::Release(px); });
    }
    void Poll() override {
        auto now = std::move(pending_);
        pending_.clear();
        for (auto& f : now)
            f();
    }

  private:
    std::vector<std::function<void()>> pending_;
};

#pragma once
// The installed pointer backend. One input-phase hook clears the pointer's
// this-frame flags (InputFeed::BeginFrame) exactly once a frame and then lets
// the installed backend feed what happened, so backends never clear the
// flags themselves and swapping one for another cannot clear twice.

#include <memory>

namespace engine {

class InputBackend {
  public:
    virtual ~InputBackend() = default;
    // Once a frame, in the input phase, right after InputFeed::BeginFrame.
    virtual void Poll() = 0;

    // Replaces the installed backend; the pointer starts released.
    static void Install(std::shared_ptr<InputBackend> backend);
    static void Uninstall();
    static InputBackend* current();
};

}  // namespace engine

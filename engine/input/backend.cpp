#include "engine/input/backend.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"

namespace engine {

namespace {
struct BackendState {
    std::shared_ptr<InputBackend> backend;
    bool hookInstalled = false;
};
BackendState& S() {
    static BackendState s;
    return s;
}

void FrameHook() {
    InputFeed::BeginFrame();
    // Hold a reference: Poll may install another backend.
    if (auto backend = S().backend) backend->Poll();
}
}  // namespace

void InputBackend::Install(std::shared_ptr<InputBackend> backend) {
    auto& s = S();
    s.backend = std::move(backend);
    InputFeed::Reset();
    if (!s.hookInstalled) {
        s.hookInstalled = true;
        // First in the input phase, so window and game hooks after it see
        // this frame's pointer.
        Runtime::AddHook(FramePhase::Input, FrameHook, -1000);
    }
}

void InputBackend::Uninstall() {
    S().backend.reset();
    InputFeed::Reset();
}

InputBackend* InputBackend::current() {
    return S().backend.get();
}

}  // namespace engine

#pragma once
// The tween pool: slots in fixed blocks (so a slot never moves while a
// callback runs), a free list, and the list of tweens stepped each frame.
// Engine use only; the game goes through Tweens and the handles.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/plugin.h"
#include "engine/tween/tween.h"

namespace engine::tween_detail {

enum class Kind : uint8_t { Tween, Sequence, Callback };
enum class State : uint8_t { Free, Alive, Dying };
// The three frame steps a top-level tween can belong to.
enum class Mode : uint8_t { Scaled, Unscaled, Fixed };

struct Child {
    float start;
    uint32_t index;
    uint32_t generation;  // a step killed on its own leaves a stale entry behind
    bool callback;
};

// Which callbacks a slot holds, so a step checks one byte.
enum CallbackBit : uint8_t {
    kOnStart = 1,
    kOnUpdate = 2,
    kOnStepComplete = 4,
    kOnComplete = 8,
    kOnKill = 16,
};

struct SlotExtras {
    std::weak_ptr<void> token;
    std::vector<Child> children;  // sequences
    AnimationCurve curve;
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;
};

inline constexpr uint64_t kNotSeenAlive = ~uint64_t{0};

struct alignas(64) Slot {
    // Read on every step; the plugin storage follows so a step touches few lines.
    uint32_t generation = 0;
    State state = State::Free;
    Kind kind = Kind::Tween;
    Mode mode = Mode::Scaled;
    LoopType loopType = LoopType::Restart;
    bool paused = false;
    bool started = false;
    bool nested = false;
    bool relative = false;
    bool speedBased = false;
    bool useCurve = false;
    bool watched = false;
    bool completeFired = false;  // inside a sequence, this loop
    bool unobserved = false;     // its target is read by nothing for now
    Ease ease = Ease::OutQuad;
    uint8_t callbacks = 0;  // CallbackBit
    int loops = 1;
    int completedLoops = 0;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;  // delay included; double so endless loops keep their precision
    float timeScale = 1;
    // The target's token was last seen alive when Object::tokensExpired()
    // was this: until another token expires it need not be looked at again.
    uint64_t aliveAt = kNotSeenAlive;
    Plugin* plugin = nullptr;
    alignas(std::max_align_t) unsigned char storage[kPluginCapacity];

    bool pluginOnHeap = false;
    uint32_t index = 0;
    float lastEval = -1;  // inside a sequence: the last local time evaluated
    const void* target = nullptr;
    float seqPos = -1;  // sequences: the position reached in the current loop
    int seqLoop = 0;
    float lastStart = 0;
    // Rarely touched parts, allocated once per slot when the pool grows.
    std::unique_ptr<SlotExtras> x;
};

// The slot of a live handle, or null.
Slot* Find(TweenId id);
Slot& At(uint32_t index);
// A new slot of `kind`, alive and in the scaled frame step.
uint32_t Acquire(Kind kind);
void SetMode(uint32_t index, Mode mode);
// Kill semantics shared by handles and Tweens.
void KillSlot(uint32_t index, bool complete);
void MarkNested(uint32_t index);
void Watch(Slot& slot, const void* target, std::weak_ptr<void> token);

// Holds back slot reuse while user code may still run on the stack.
class CallScope {
  public:
    CallScope();
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
};

}  // namespace engine::tween_detail

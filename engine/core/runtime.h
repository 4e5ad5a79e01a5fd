#pragma once
// One frame of the engine, in this order:
//   1. Input hooks (poll input and window events).
//   2. Fixed steps while the accumulator allows (fixedDeltaTime of scaled
//      time each): components' FixedUpdate, then FixedStep hooks (physics
//      step, contact and trigger callbacks).
//   3. Start of new components, then Update, in execution order, then
//      creation order.
//   4. Routines and delayed calls; Tween hooks (scaled, then unscaled).
//   5. Animation hooks.
//   6. LateUpdate.
//   7. Render hooks; routines waiting for the end of the frame.
//   8. Deferred destruction, then pending scene loads.
// Engine modules register their hooks once; components never see them.

#include <functional>
#include <typeindex>

namespace engine {

enum class FramePhase { Input, FixedStep, Tweens, Animation, Render, EndOfFrame };

class Runtime {
  public:
    using HookId = int;
    // Hooks of a phase run by ascending order, then registration order.
    static HookId AddHook(FramePhase phase, std::function<void()> hook, int order = 0);
    static void RemoveHook(HookId id);

    // Advances the engine by one frame of `unscaledDelta` seconds.
    static void Tick(float unscaledDelta);

    // Application moments, delivered to every active component.
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();

    static void RequestQuit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ClearQuitRequest() { quitRequested_ = false; }

    // While building a scene or a template, creation and first enable wait
    // so the builder can set every field first; they then run by execution
    // order. Scopes nest.
    static void BeginDeferredAwake();
    static void EndDeferredAwake();
    static bool deferringAwake();

    // Component types (exact types, not their subclasses) that have no fixed
    // step, update or late update, so the frame need not visit them there.
    // Engine modules declare theirs once; returns true so it can initialise
    // a static.
    static bool DeclareQuiet(std::type_index type);
    static bool IsQuiet(std::type_index type);
    // The same for a component's own type, answered from its type's number
    // once its type has been asked about (a level registers thousands).
    static bool IsQuiet(const class Component& component);

    // Unloads every scene and clears routines, delayed calls and time; for tests.
    static void ResetForTests();

    // Engine use: queues a component's creation step while deferring.
    static void QueueAwake(class Component* component);

  private:
    static inline bool quitRequested_ = false;
};

}  // namespace engine

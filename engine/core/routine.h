#pragma once
// Timed routines on C++20 coroutines, and delayed calls.
//
//   engine::Routine Blink(Light* light) {
//       for (;;) {
//           light->SetEnabled(!light->enabled());
//           co_await engine::WaitForSeconds(0.5f);
//       }
//   }
//   component->StartRoutine(Blink(light));
//
// A started routine runs at once up to its first wait, then resumes in the
// routines step of the frame whose clock satisfies the wait (after the
// components' update), or at the end of the frame for WaitForEndOfFrame.
// Awaiting another Routine runs it as a child and resumes when it ends.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

struct RoutineHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrame {};
struct WaitFrames {
    int frames;
    explicit WaitFrames(int n) : frames(n) {}
};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
};

namespace detail {
struct RoutineWait {
    enum class Kind { None, Seconds, SecondsRealtime, Frame, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    double until = 0;
    long frame = 0;
    std::function<bool()> condition;
    uint64_t child = 0;
};
}  // namespace detail

class Routine {
  public:
    struct promise_type {
        detail::RoutineWait wait;
        std::coroutine_handle<promise_type> pendingChild;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitForSecondsRealtime w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitFrames w);
        Suspend await_transform(WaitForEndOfFrame);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(WaitWhile w);
        Suspend await_transform(Routine child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    Handle handle_ = nullptr;
};

class Routines {
  public:
    // Starts a routine; it stops by itself when ownerToken expires. An owner
    // component also stops its routines when its object is deactivated.
    static RoutineHandle Start(Routine routine, std::weak_ptr<void> ownerToken = {},
                               const void* owner = nullptr);
    static void Stop(RoutineHandle handle);
    static void StopOwnedBy(const void* owner);
    static bool IsRunning(RoutineHandle handle);
    static int runningCount();
    // Runs the routines whose waits are over; the runtime calls it twice a
    // frame (after update, and at the end of the frame).
    static void Step(bool endOfFrame);
    static void Clear();
};

// Calls after a delay in scaled time, or unscaled time when `unscaled`; a call
// whose owner token has expired is dropped.
class DelayedCalls {
  public:
    using Id = uint64_t;
    static Id Add(float seconds, std::function<void()> call, bool unscaled = false,
                  std::weak_ptr<void> ownerToken = {});
    static void Cancel(Id id);
    static int pendingCount();
    static void Step();
    static void Clear();
};

}  // namespace engine

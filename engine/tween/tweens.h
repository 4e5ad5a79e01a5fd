#pragma once
// The tween engine. Tweens step in the frame's tween phase, after routines:
// first those on scaled time, then those on unscaled time; Fixed ones step
// with the physics. Everything runs on the main thread. Tweens are pooled:
// creating, running and killing them allocates nothing once the pool is warm
// (callbacks keep captures of up to 48 bytes inline).
//
//   Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
//       .SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo).OnComplete(fn);
//   Tweens::Move(transform(), to, 1.0f);
//   Tweens::Sequence().Append(a).Join(b).AppendInterval(0.5f).SetLoops(-1);

#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/plugin.h"
#include "engine/tween/tween.h"

namespace engine {

class Tweens {
  public:
    // Sizes the pool and registers the per-frame steps; later calls only grow
    // the pool. Creating a tween first initialises with the defaults.
    static void Init(int tweenCapacity = 1000, int sequenceCapacity = 100);
    static void SetDefaultEase(Ease ease);
    static Ease defaultEase();

    // The frame steps, run by the engine's hooks; public for benchmarks.
    static void Update(float deltaTime, float unscaledDeltaTime);
    static void FixedUpdate(float fixedDeltaTime);

    // --- Any value through a getter and a setter.
    template <typename Get, typename Set>
    static Tween Float(Get getter, Set setter, float to, float duration) {
        return To<float>(std::move(getter), std::move(setter), to, duration);
    }
    template <typename Get, typename Set>
    static Tween Int(Get getter, Set setter, int to, float duration) {
        using P = tween_detail::IntPlugin<Get, Set>;
        return Make<P>(duration, std::move(getter), std::move(setter), to);
    }
    // T: float, Vector2, Vector3, Vector4, Color or Quaternion.
    template <typename T, typename Get, typename Set>
    static Tween To(Get getter, Set setter, T to, float duration) {
        if constexpr (std::is_same_v<T, Quaternion>) {
            using P = tween_detail::QuaternionPlugin<Get, Set>;
            return Make<P>(duration, std::move(getter), std::move(setter), to);
        } else {
            using P = tween_detail::ValuePlugin<T, Get, Set>;
            return Make<P>(duration, std::move(getter), std::move(setter), to);
        }
    }
    // A rotation given by Euler angles, turned in `mode`.
    template <typename Get, typename Set>
    static Tween Rotation(Get getter, Set setter, Vector3 eulerTo, float duration,
                          RotateMode mode = RotateMode::Fast) {
        using P = tween_detail::RotatePlugin<Get, Set>;
        return Make<P>(duration, std::move(getter), std::move(setter), eulerTo,
                       static_cast<int>(mode));
    }
    // A number that exists only for `onValue(float)`, from -> to.
    template <typename F>
    static Tween Virtual(float from, float to, float duration, F onValue) {
        using P = tween_detail::VirtualPlugin<F>;
        return Make<P>(duration, from, to, std::move(onValue));
    }
    // Punch: out towards `punch` and back to the start, `vibrato` swings.
    template <typename Get, typename Set>
    static Tween Punch(Get getter, Set setter, Vector3 punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f) {
        return MakeOffset<Vector3>(std::move(getter), std::move(setter),
                                   PunchShape(punch, vibrato, elasticity), duration);
    }
    // Shake: random offsets up to `strength` per axis, `vibrato` of them.
    template <typename Get, typename Set>
    static Tween Shake(Get getter, Set setter, float duration, Vector3 strength, int vibrato = 10,
                       float randomness = 90.0f, bool fadeOut = true) {
        return MakeOffset<Vector3>(std::move(getter), std::move(setter),
                                   ShakeShape(strength, vibrato, randomness, fadeOut), duration);
    }

    // Through `waypoints` from the current value at an even speed;
    // `resolution` samples per span of a Catmull-Rom path.
    template <typename Get, typename Set>
    static Tween Path(Get getter, Set setter, std::vector<Vector3> waypoints, float duration,
                      PathType type = PathType::CatmullRom, int resolution = 10) {
        using P = tween_detail::PathPlugin<Get, Set>;
        tween_detail::PathShape shape;
        shape.waypoints = std::move(waypoints);
        shape.catmullRom = type == PathType::CatmullRom;
        shape.resolution = resolution < 1 ? 1 : resolution;
        return Make<P>(duration, std::move(getter), std::move(setter), std::move(shape));
    }

    // --- Transforms; the transform is the tween's target.
    static Tween Move(Transform* t, Vector3 to, float duration, bool snapping = false);
    static Tween MoveX(Transform* t, float to, float duration, bool snapping = false);
    static Tween MoveY(Transform* t, float to, float duration, bool snapping = false);
    static Tween MoveZ(Transform* t, float to, float duration, bool snapping = false);
    static Tween LocalMove(Transform* t, Vector3 to, float duration, bool snapping = false);
    static Tween LocalMoveX(Transform* t, float to, float duration, bool snapping = false);
    static Tween LocalMoveY(Transform* t, float to, float duration, bool snapping = false);
    static Tween LocalMoveZ(Transform* t, float to, float duration, bool snapping = false);
    static Tween Rotate(Transform* t, Vector3 euler, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, Vector3 euler, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform* t, Quaternion to, float duration);
    static Tween LocalRotate(Transform* t, Quaternion to, float duration);
    static Tween Scale(Transform* t, Vector3 to, float duration);
    static Tween Scale(Transform* t, float to, float duration);
    static Tween ScaleX(Transform* t, float to, float duration);
    static Tween ScaleY(Transform* t, float to, float duration);
    static Tween ScaleZ(Transform* t, float to, float duration);
    // `numJumps` arcs of height `jumpPower` on the way to `to`.
    static Tween Jump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration,
                      bool snapping = false);
    static Tween LocalJump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration,
                           bool snapping = false);
    static Tween LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration,
                           PathType type = PathType::CatmullRom, int resolution = 10);
    static Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f, bool snapping = false);
    static Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    // Shakes the local position.
    static Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false,
                               bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, float strength = 1.0f,
                               int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                               bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

    // --- Timelines and timers.
    static engine::Sequence Sequence();
    // Calls `fn` after `seconds`; a tween, so pause, time scale and kill apply.
    template <typename F>
    static Tween DelayedCall(float seconds, F fn, bool ignoreTimeScale = true) {
        return MakeDelayedCall(seconds, TweenCallback(std::move(fn)), ignoreTimeScale);
    }

    // --- Control of many tweens. Targets are transforms, engine objects or
    // plain ids; tweens inside sequences are left to their sequence.
    static int Kill(const void* target, bool complete = false);
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Transform* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const void* target) { return Kill(target, true); }
    static int Pause(const void* target);
    static int Play(const void* target);
    static int PauseAll();
    static int PlayAll();
    // Whether anything reads the target now (true for every new tween). The
    // endless tweens without callbacks of a target nothing reads keep their
    // clocks but skip writing it; once it is read again they write the value
    // of that moment, the one they would have written anyway. For what only
    // shows on screen when nothing draws it.
    static int SetObserved(const void* target, bool observed);
    // Whether the target has a live tween (only playing ones when `onlyPlaying`).
    static bool IsTweening(const void* target, bool onlyPlaying = false);
    static bool IsTweening(const Object* target, bool onlyPlaying = false);
    static bool IsTweening(const Transform* target, bool onlyPlaying = false);
    // Sets the own time scale of every playing (not paused) tween.
    static void SetTimeScaleOfPlaying(float scale);
    static int TotalActive();
    static int TotalPlaying();
    static int capacity();

  private:
    template <typename P, typename... A>
    static Tween Make(float duration, A&&... args) {
        const tween_detail::NewSlot slot = tween_detail::AcquireTweenSlot(sizeof(P), alignof(P));
        P* plugin = new (slot.memory) P(std::forward<A>(args)...);
        const uint32_t generation = tween_detail::CommitTween(slot.index, plugin, slot.onHeap);
        Tween t(TweenId{slot.index, generation});
        SetDuration(t, duration);
        return t;
    }
    template <typename T, typename Get, typename Set, typename Shape>
    static Tween MakeOffset(Get getter, Set setter, Shape shape, float duration) {
        using P = tween_detail::OffsetPlugin<T, Get, Set>;
        typename P::Shape s;
        s.shake = shape.shake;
        s.amount = shape.amount;
        s.vibrato = shape.vibrato;
        s.elasticity = shape.elasticity;
        s.randomness = shape.randomness;
        s.fadeOut = shape.fadeOut;
        s.seed = shape.seed;
        return Make<P>(duration, std::move(getter), std::move(setter), s).SetEase(Ease::Linear);
    }
    struct OffsetShape {
        bool shake;
        Vector3 amount;
        int vibrato;
        float elasticity, randomness;
        bool fadeOut;
        uint32_t seed;
    };
    static OffsetShape PunchShape(Vector3 punch, int vibrato, float elasticity);
    static OffsetShape ShakeShape(Vector3 strength, int vibrato, float randomness, bool fadeOut);
    static void SetDuration(const Tween& t, float duration);
    static Tween MakeDelayedCall(float seconds, TweenCallback fn, bool ignoreTimeScale);
};

}  // namespace engine

#pragma once
// Handles to tweens and sequences. A handle is an index and a generation into
// the tween pool: it stays safe to keep in a field and use after the tween
// ended or its slot was reused; then every call does nothing and IsActive()
// is false. Setters return the handle, so creation reads as one chain:
//   Tweens::Move(t, to, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(fn);

#include <cstdint>

#include "engine/tween/curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/inline_function.h"

namespace engine {

class Object;
class Transform;

// Restart: every loop plays from the start. Yoyo: every other loop plays
// backwards. Incremental: every loop starts where the previous one ended.
enum class LoopType { Restart, Yoyo, Incremental };

// Fast: the shortest way to the target rotation. FastBeyond360: Euler angles
// are interpolated, so a turn may pass 360 degrees. WorldAxisAdd and
// LocalAxisAdd: the given angles are added about the world or the local axes.
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

// How a path joins its waypoints.
enum class PathType { Linear, CatmullRom };

// Normal tweens step once a frame (scaled time unless the tween ignores the
// time scale); Fixed ones step with the physics steps.
enum class UpdateType { Normal, Fixed };

using TweenCallback = InlineFunction<void()>;

struct TweenId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
};

// The operations shared by tweens and sequences; implemented in the pool.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id_(id) {}

    // Alive: created and neither completed nor killed.
    bool IsActive() const;
    // Alive and not paused.
    bool IsPlaying() const;
    // Kills at once; with `complete`, first jumps to the end value and runs
    // the completion callback (an endless loop ends its current loop).
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    void Pause() const;
    void Play() const;
    void TogglePause() const;

    float timeScale() const;
    float duration() const;  // one loop, seconds (after start-up for speed-based tweens)
    float delay() const;
    float elapsed() const;  // seconds played, delay excluded, all loops
    int loops() const;
    int completedLoops() const;
    TweenId id() const { return id_; }
    bool operator==(const TweenHandle& o) const { return id_ == o.id_; }

  protected:
    void SetEaseImpl(Ease ease) const;
    void SetEaseImpl(const AnimationCurve& curve) const;
    void SetDelayImpl(float seconds) const;
    void SetLoopsImpl(int loops, LoopType type) const;
    void SetRelativeImpl(bool relative) const;
    void SetSpeedBasedImpl(bool speedBased) const;
    void SetSnappingImpl(bool snapping) const;
    void SetTimeScaleImpl(float scale) const;
    void SetUpdateImpl(UpdateType type, bool ignoreTimeScale) const;
    void SetIdImpl(const void* id) const;
    void SetTargetImpl(const Object* object) const;
    void SetTargetImpl(const Transform* transform) const;
    enum class Event { Start, Update, StepComplete, Complete, Kill };
    void SetCallbackImpl(Event event, TweenCallback callback) const;

    TweenId id_;
};

template <typename Self>
class TweenOps : public TweenHandle {
  public:
    using TweenHandle::TweenHandle;

    // The global default easing applies until this is called.
    Self SetEase(Ease ease) const { return SetEaseImpl(ease), self(); }
    // Eases by a curve over 0..its last key time; the curve is copied.
    Self SetEase(const AnimationCurve& curve) const { return SetEaseImpl(curve), self(); }
    // Waits before starting; the start value is read when the delay is over.
    Self SetDelay(float seconds) const { return SetDelayImpl(seconds), self(); }
    // Total plays; -1 loops forever.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        return SetLoopsImpl(loops, type), self();
    }
    // The target is an offset from the start value.
    Self SetRelative(bool relative = true) const { return SetRelativeImpl(relative), self(); }
    // The duration given at creation is a speed in units (or degrees) per second.
    Self SetSpeedBased(bool speedBased = true) const {
        return SetSpeedBasedImpl(speedBased), self();
    }
    // Rounds written values to whole numbers.
    Self SetSnapping(bool snapping = true) const { return SetSnappingImpl(snapping), self(); }
    // The tween's own time scale, applied on top of the global one.
    Self SetTimeScale(float scale) const { return SetTimeScaleImpl(scale), self(); }
    // Steps in unscaled time when `ignoreTimeScale`.
    Self SetUpdate(bool ignoreTimeScale) const {
        return SetUpdateImpl(UpdateType::Normal, ignoreTimeScale), self();
    }
    Self SetUpdate(UpdateType type, bool ignoreTimeScale = false) const {
        return SetUpdateImpl(type, ignoreTimeScale), self();
    }
    // A plain id for Tweens::Kill(id); not watched.
    Self SetId(const void* id) const { return SetIdImpl(id), self(); }
    // An engine object as the target: the tween stops (without callbacks) once
    // the object is destroyed, and Tweens::Kill(object) reaches it.
    Self SetTarget(const Object* object) const { return SetTargetImpl(object), self(); }
    Self SetTarget(const Transform* transform) const { return SetTargetImpl(transform), self(); }

    template <typename F>
    Self OnStart(F&& f) const {
        return SetCallbackImpl(Event::Start, TweenCallback(std::forward<F>(f))), self();
    }
    // After every step that wrote a value.
    template <typename F>
    Self OnUpdate(F&& f) const {
        return SetCallbackImpl(Event::Update, TweenCallback(std::forward<F>(f))), self();
    }
    // At the end of every loop.
    template <typename F>
    Self OnStepComplete(F&& f) const {
        return SetCallbackImpl(Event::StepComplete, TweenCallback(std::forward<F>(f))), self();
    }
    template <typename F>
    Self OnComplete(F&& f) const {
        return SetCallbackImpl(Event::Complete, TweenCallback(std::forward<F>(f))), self();
    }
    // When the tween dies by completion or by a kill (not when its target was destroyed).
    template <typename F>
    Self OnKill(F&& f) const {
        return SetCallbackImpl(Event::Kill, TweenCallback(std::forward<F>(f))), self();
    }

  private:
    Self self() const { return Self(id_); }
};

class Tween : public TweenOps<Tween> {
  public:
    using TweenOps::TweenOps;
};

// A timeline of tweens and callbacks. Tweens added to a sequence belong to it:
// it plays them, and they are not stepped nor killed by target on their own.
class Sequence : public TweenOps<Sequence> {
  public:
    using TweenOps::TweenOps;
    operator Tween() const { return Tween(id_); }

    // At the current end.
    Sequence Append(const TweenHandle& tween) const;
    // At the start of the last appended, joined or inserted item.
    Sequence Join(const TweenHandle& tween) const;
    Sequence Insert(float atSeconds, const TweenHandle& tween) const;
    Sequence AppendInterval(float seconds) const;
    template <typename F>
    Sequence AppendCallback(F&& f) const {
        return AddCallback(Place::End, 0, TweenCallback(std::forward<F>(f)));
    }
    template <typename F>
    Sequence JoinCallback(F&& f) const {
        return AddCallback(Place::Join, 0, TweenCallback(std::forward<F>(f)));
    }
    template <typename F>
    Sequence InsertCallback(float atSeconds, F&& f) const {
        return AddCallback(Place::At, atSeconds, TweenCallback(std::forward<F>(f)));
    }

  private:
    enum class Place { End, Join, At };
    Sequence Add(Place place, float at, const TweenHandle& tween) const;
    Sequence AddCallback(Place place, float at, TweenCallback callback) const;
};

}  // namespace engine

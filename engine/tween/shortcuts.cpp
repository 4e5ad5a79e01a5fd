// Transform shortcuts: each one is a getter/setter tween with the transform
// as its target.

#include "engine/core/object.h"
#include "engine/tween/tweens.h"

namespace engine {

using namespace tween_detail;

namespace {
// These helpers return a getter and a setter that capture the bare pointer, so callers check it
// for null first.
auto Position(Transform* t) {
    return std::make_pair([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); });
}
auto LocalPosition(Transform* t) {
    return std::make_pair([t] { return t->localPosition(); },
                          [t](Vector3 v) { t->SetLocalPosition(v); });
}
auto LocalScale(Transform* t) {
    return std::make_pair([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); });
}
auto Rotation(Transform* t) {
    return std::make_pair([t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); });
}
auto LocalRotation(Transform* t) {
    return std::make_pair([t] { return t->localRotation(); },
                          [t](Quaternion q) { t->SetLocalRotation(q); });
}

// Multiplying by an odd number maps each 32-bit count to a different seed, so no seed repeats
// until the counter wraps. The counter starts at zero in each process, so the same order of calls
// gives the same seeds.
uint32_t NextShakeSeed() {
    static uint32_t counter = 0;
    return ++counter * 0x9E3779B9u;
}
}  // namespace

// Fills the same shape a shake uses, with randomness, fade-out and seed at zero, so a punch does
// not use up a seed.
Tweens::OffsetShape Tweens::PunchShape(Vector3 punch, int vibrato, float elasticity) {
    return {false, punch, vibrato, elasticity, 0, false, 0};
}

// Draws a new seed on each call, so two shakes with equal arguments still differ in their seed.
Tweens::OffsetShape Tweens::ShakeShape(Vector3 strength, int vibrato, float randomness,
                                       bool fadeOut) {
    return {true, strength, vibrato, 1, randomness, fadeOut, NextShakeSeed()};
}

// Defines one member function that tweens a single component, with AXIS 0, 1 or 2 for x, y or z.
// The plugin type is built from the two lambda types, which have no names and so need decltype.
#define CD_AXIS_TWEEN(NAME, ACCESS, AXIS)                                                \
    Tween Tweens::NAME(Transform* t, float to, float duration, bool snapping) {          \
        if (!t) return Tween();                                                          \
        auto [get, set] = ACCESS(t);                                                     \
        using P = AxisPlugin<decltype(get), decltype(set)>;                              \
        return Make<P>(duration, get, set, AXIS, to).SetTarget(t).SetSnapping(snapping); \
    }

// The first three work on world position, the last three on the position relative to the parent.
CD_AXIS_TWEEN(MoveX, Position, 0)
CD_AXIS_TWEEN(MoveY, Position, 1)
CD_AXIS_TWEEN(MoveZ, Position, 2)
CD_AXIS_TWEEN(LocalMoveX, LocalPosition, 0)
CD_AXIS_TWEEN(LocalMoveY, LocalPosition, 1)
CD_AXIS_TWEEN(LocalMoveZ, LocalPosition, 2)
#undef CD_AXIS_TWEEN

Tween Tweens::Move(Transform* t, Vector3 to, float duration, bool snapping) {
    // A null transform yields an empty handle and takes no slot from the pool; the other shortcuts
    // do the same.
    if (!t) return Tween();
    auto [get, set] = Position(t);
    return To<Vector3>(get, set, to, duration).SetTarget(t).SetSnapping(snapping);
}

Tween Tweens::LocalMove(Transform* t, Vector3 to, float duration, bool snapping) {
    if (!t) return Tween();
    auto [get, set] = LocalPosition(t);
    return To<Vector3>(get, set, to, duration).SetTarget(t).SetSnapping(snapping);
}

Tween Tweens::Rotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    if (!t) return Tween();
    // The qualifier is needed: inside a Tweens member, plain `Rotation` finds the Tweens factory
    // called on the next line, not the accessor helper above.
    auto [get, set] = engine::Rotation(t);
    // The angles are passed on with `mode` instead of being turned into a quaternion here, so the
    // factory still sees the full angles, such as 360 on one axis.
    return Rotation(get, set, euler, duration, mode).SetTarget(t);
}

Tween Tweens::LocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    if (!t) return Tween();
    auto [get, set] = LocalRotation(t);
    return Rotation(get, set, euler, duration, mode).SetTarget(t);
}

Tween Tweens::Rotate(Transform* t, Quaternion to, float duration) {
    if (!t) return Tween();
    auto [get, set] = engine::Rotation(t);
    // The target is already a quaternion, so this goes through the general To and has no
    // RotateMode.
    return To<Quaternion>(get, set, to, duration).SetTarget(t);
}

Tween Tweens::LocalRotate(Transform* t, Quaternion to, float duration) {
    if (!t) return Tween();
    auto [get, set] = LocalRotation(t);
    return To<Quaternion>(get, set, to, duration).SetTarget(t);
}

Tween Tweens::Scale(Transform* t, Vector3 to, float duration) {
    if (!t) return Tween();
    auto [get, set] = LocalScale(t);
    return To<Vector3>(get, set, to, duration).SetTarget(t);
}

Tween Tweens::Scale(Transform* t, float to, float duration) {
    // Uniform scale: 2 becomes (2, 2, 2). The overload called here does the null check.
    return Scale(t, Vector3(to, to, to), duration);
}

// Like the position macro but without snapping, and always on local scale.
#define CD_SCALE_AXIS(NAME, AXIS)                                  \
    Tween Tweens::NAME(Transform* t, float to, float duration) {   \
        if (!t) return Tween();                                    \
        auto [get, set] = LocalScale(t);                           \
        using P = AxisPlugin<decltype(get), decltype(set)>;        \
        return Make<P>(duration, get, set, AXIS, to).SetTarget(t); \
    }
CD_SCALE_AXIS(ScaleX, 0)
CD_SCALE_AXIS(ScaleY, 1)
CD_SCALE_AXIS(ScaleZ, 2)
#undef CD_SCALE_AXIS

Tween Tweens::Jump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration,
                   bool snapping) {
    if (!t) return Tween();
    auto [get, set] = Position(t);
    using P = JumpPlugin<decltype(get), decltype(set)>;
    // Make forwards the jump settings to the plugin, which moves the whole position as one tween,
    // so a jump takes one slot and not a sequence of several.
    return Make<P>(duration, get, set, to, jumpPower, numJumps).SetTarget(t).SetSnapping(snapping);
}

Tween Tweens::LocalJump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration,
                        bool snapping) {
    if (!t) return Tween();
    // Differs from Jump only in the accessor, so `to` is relative to the parent here.
    auto [get, set] = LocalPosition(t);
    using P = JumpPlugin<decltype(get), decltype(set)>;
    return Make<P>(duration, get, set, to, jumpPower, numJumps).SetTarget(t).SetSnapping(snapping);
}

Tween Tweens::LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type,
                        int resolution) {
    if (!t) return Tween();
    auto [get, set] = LocalPosition(t);
    // The waypoints arrive by value and are moved on, so a caller that passes a temporary pays for
    // no copy. They are applied as local positions.
    return Path(get, set, std::move(waypoints), duration, type, resolution).SetTarget(t);
}

Tween Tweens::PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato,
                            float elasticity, bool snapping) {
    if (!t) return Tween();
    // Punches and shakes of position use the local value, so the offset is relative to the parent
    // and not to the world.
    auto [get, set] = LocalPosition(t);
    return MakeOffset<Vector3>(get, set, PunchShape(punch, vibrato, elasticity), duration)
        .SetTarget(t)
        .SetSnapping(snapping);
}

Tween Tweens::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato,
                         float elasticity) {
    if (!t) return Tween();
    auto [get, set] = LocalScale(t);
    return MakeOffset<Vector3>(get, set, PunchShape(punch, vibrato, elasticity), duration)
        .SetTarget(t);
}

Tween Tweens::PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato,
                            float elasticity) {
    if (!t) return Tween();
    auto [get, set] = LocalRotation(t);
    // The punch is a Vector3 while the property is a quaternion, so the value type is named
    // explicitly to choose the rotation form of the offset.
    return MakeOffset<Quaternion>(get, set, PunchShape(punch, vibrato, elasticity), duration)
        .SetTarget(t);
}

Tween Tweens::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    if (!t) return Tween();
    auto [get, set] = LocalPosition(t);
    // The seed is drawn here, when the tween is created, and after the null check, so a call with
    // a null transform does not shift the seeds of later shakes.
    return MakeOffset<Vector3>(get, set, ShakeShape(strength, vibrato, randomness, fadeOut),
                               duration)
        .SetTarget(t)
        .SetSnapping(snapping);
}

Tween Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    // One strength for all three axes: 0.5 becomes (0.5, 0.5, 0.5).
    return ShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness,
                         snapping, fadeOut);
}

Tween Tweens::ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato,
                            float randomness, bool fadeOut) {
    if (!t) return Tween();
    auto [get, set] = LocalRotation(t);
    // As with PunchRotation, a Vector3 strength drives a quaternion property, here the local
    // rotation.
    return MakeOffset<Quaternion>(get, set, ShakeShape(strength, vibrato, randomness, fadeOut),
                                  duration)
        .SetTarget(t);
}

Tween Tweens::ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    if (!t) return Tween();
    auto [get, set] = LocalScale(t);
    // Each shake shares the one seed counter, so adding a scale shake also changes the seeds of
    // position and rotation shakes created after it.
    return MakeOffset<Vector3>(get, set, ShakeShape(strength, vibrato, randomness, fadeOut),
                               duration)
        .SetTarget(t);
}

}  // namespace engine

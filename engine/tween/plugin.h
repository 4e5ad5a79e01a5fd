#pragma once
// What a tween animates: a value read through a getter and written through a
// setter. Plugins live inside the tween's pooled slot; the templates here let
// any getter/setter pair be tweened without a heap allocation. Engine use:
// game code goes through Tweens.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine::tween_detail {

class Plugin {
  public:
    virtual ~Plugin() = default;
    // Reads the start value; with `relative` the target is an offset from it.
    virtual void Start(bool relative) = 0;
    // Size of the change, for speed-based tweens.
    virtual float Distance() const = 0;
    // Writes the value at eased progress `e`; `increments` whole changes are
    // added first (incremental loops).
    virtual void Apply(float e, int increments) = 0;

    bool snapping = false;
};

// Values tweened by plain arithmetic.
inline float Magnitude(float v) {
    return std::fabs(v);
}
inline float Magnitude(Vector2 v) {
    return v.magnitude();
}
inline float Magnitude(Vector3 v) {
    return v.magnitude();
}
inline float Magnitude(Vector4 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
}
inline float Magnitude(Color c) {
    return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a);
}
inline Color operator-(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline float Snap(float v) {
    return std::round(v);
}
inline Vector2 Snap(Vector2 v) {
    return {std::round(v.x), std::round(v.y)};
}
inline Vector3 Snap(Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}
inline Vector4 Snap(Vector4 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w)};
}
inline Color Snap(Color c) {
    return c;
}

template <typename T, typename Get, typename Set>
class ValuePlugin final : public Plugin {
  public:
    ValuePlugin(Get get, Set set, T target)
        : get_(std::move(get)), set_(std::move(set)), target_(target) {}
    void Start(bool relative) override {
        start_ = get_();
        change_ = relative ? target_ : target_ - start_;
    }
    float Distance() const override { return Magnitude(change_); }
    void Apply(float e, int increments) override {
        T v = start_ + change_ * (static_cast<float>(increments) + e);
        set_(snapping ? Snap(v) : v);
    }

  private:
    Get get_;
    Set set_;
    T target_, start_{}, change_{};
};

template <typename Get, typename Set>
class IntPlugin final : public Plugin {
  public:
    IntPlugin(Get get, Set set, int target)
        : get_(std::move(get)), set_(std::move(set)), target_(target) {}
    void Start(bool relative) override {
        start_ = get_();
        change_ = relative ? target_ : target_ - start_;
    }
    float Distance() const override { return std::fabs(static_cast<float>(change_)); }
    void Apply(float e, int increments) override {
        const double v = start_ + static_cast<double>(change_) * (increments + e);
        set_(static_cast<int>(std::lround(v)));
    }

  private:
    Get get_;
    Set set_;
    int target_, start_ = 0, change_ = 0;
};

// Quaternions by spherical interpolation the short way; a relative target is
// a rotation applied after the start one.
Quaternion PowRotation(Quaternion q, float times);

template <typename Get, typename Set>
class QuaternionPlugin final : public Plugin {
  public:
    QuaternionPlugin(Get get, Set set, Quaternion target)
        : get_(std::move(get)), set_(std::move(set)), target_(target) {}
    void Start(bool relative) override {
        start_ = get_();
        end_ = relative ? start_ * target_ : target_;
        if (Quaternion::Dot(start_, end_) < 0) end_ = {-end_.x, -end_.y, -end_.z, -end_.w};
    }
    float Distance() const override { return Quaternion::Angle(start_, end_); }
    void Apply(float e, int increments) override {
        if (increments == 0) {
            set_(Quaternion::SlerpUnclamped(start_, end_, e));
            return;
        }
        const Quaternion delta = Quaternion::Inverse(start_) * end_;
        const Quaternion from = start_ * PowRotation(delta, static_cast<float>(increments));
        set_(Quaternion::SlerpUnclamped(from, from * delta, e));
    }

  private:
    Get get_;
    Set set_;
    Quaternion target_, start_, end_;
};

// Rotation towards Euler angles in one of the rotate modes.
struct EulerRotation {
    int mode = 0;  // RotateMode
    Quaternion start, end;
    Vector3 startEuler, change;
    void Begin(Quaternion current, Vector3 target, bool relative);
    Quaternion At(float e, int increments) const;
    float Distance() const;
};

template <typename Get, typename Set>
class RotatePlugin final : public Plugin {
  public:
    RotatePlugin(Get get, Set set, Vector3 target, int mode)
        : get_(std::move(get)), set_(std::move(set)), target_(target) {
        rotation_.mode = mode;
    }
    void Start(bool relative) override { rotation_.Begin(get_(), target_, relative); }
    float Distance() const override { return rotation_.Distance(); }
    void Apply(float e, int increments) override { set_(rotation_.At(e, increments)); }

  private:
    Get get_;
    Set set_;
    Vector3 target_;
    EulerRotation rotation_;
};

// One component of a 3-vector; the other components are left as they are.
template <typename Get, typename Set>
class AxisPlugin final : public Plugin {
  public:
    AxisPlugin(Get get, Set set, int axis, float target)
        : get_(std::move(get)), set_(std::move(set)), axis_(axis), target_(target) {}
    void Start(bool relative) override {
        start_ = get_()[axis_];
        change_ = relative ? target_ : target_ - start_;
    }
    float Distance() const override { return std::fabs(change_); }
    void Apply(float e, int increments) override {
        Vector3 v = get_();
        const float x = start_ + change_ * (static_cast<float>(increments) + e);
        v[axis_] = snapping ? std::round(x) : x;
        set_(v);
    }

  private:
    Get get_;
    Set set_;
    int axis_;
    float target_, start_ = 0, change_ = 0;
};

// Height of the arcs of a jump at progress e: numJumps parabolas of height 1.
float JumpArc(float e, int numJumps);

template <typename Get, typename Set>
class JumpPlugin final : public Plugin {
  public:
    JumpPlugin(Get get, Set set, Vector3 target, float power, int numJumps)
        : get_(std::move(get)),
          set_(std::move(set)),
          target_(target),
          power_(power),
          jumps_(numJumps < 1 ? 1 : numJumps) {}
    void Start(bool relative) override {
        start_ = get_();
        change_ = relative ? target_ : target_ - start_;
    }
    float Distance() const override { return change_.magnitude(); }
    void Apply(float e, int increments) override {
        Vector3 p = start_ + change_ * (static_cast<float>(increments) + e);
        p.y += power_ * JumpArc(e, jumps_);
        set_(snapping ? Snap(p) : p);
    }

  private:
    Get get_;
    Set set_;
    Vector3 target_, start_, change_;
    float power_;
    int jumps_;
};

// Offset of a punch at progress e: out towards the punch and back, `vibrato`
// times, each swing smaller; backswings scaled by `elasticity` (0..1).
float PunchWave(float e, int vibrato, float elasticity);
// Offset of a shake at progress e, from a per-tween seed (no stored points).
Vector3 ShakeOffset(uint32_t seed, float e, int vibrato, Vector3 strength, float randomness,
                    bool fadeOut);

enum class OffsetKind { Add, Rotate };

// Punches and shakes: an offset from the start value that returns to it.
template <typename T, typename Get, typename Set>
class OffsetPlugin final : public Plugin {
  public:
    struct Shape {
        bool shake = false;
        Vector3 amount;
        int vibrato = 10;
        float elasticity = 1;   // punch
        float randomness = 90;  // shake
        bool fadeOut = true;    // shake
        uint32_t seed = 0;      // shake
    };
    OffsetPlugin(Get get, Set set, Shape shape)
        : get_(std::move(get)), set_(std::move(set)), shape_(shape) {}
    void Start(bool) override { start_ = get_(); }
    float Distance() const override { return shape_.amount.magnitude(); }
    void Apply(float e, int) override {
        const Vector3 offset =
            shape_.shake ? ShakeOffset(shape_.seed, e, shape_.vibrato, shape_.amount,
                                       shape_.randomness, shape_.fadeOut)
                         : shape_.amount * PunchWave(e, shape_.vibrato, shape_.elasticity);
        if constexpr (std::is_same_v<T, Quaternion>) {
            set_(start_ * Quaternion::Euler(offset));
        } else {
            const Vector3 v = start_ + offset;
            set_(snapping ? Snap(v) : v);
        }
    }

  private:
    Get get_;
    Set set_;
    Shape shape_;
    T start_{};
};

// A path through waypoints, walked at an even speed: samples of the curve
// with their running lengths. Paths allocate their points, unlike the rest.
struct PathShape {
    std::vector<Vector3> waypoints, samples;
    std::vector<float> lengths;
    bool catmullRom = true;
    int resolution = 10;
    // The path starts at `start`; relative waypoints are offsets from it.
    void Build(Vector3 start, bool relative);
    Vector3 At(float e) const;
    float length() const { return lengths.empty() ? 0.0f : lengths.back(); }
};

template <typename Get, typename Set>
class PathPlugin final : public Plugin {
  public:
    PathPlugin(Get get, Set set, PathShape shape)
        : get_(std::move(get)), set_(std::move(set)), shape_(std::move(shape)) {}
    void Start(bool relative) override { shape_.Build(get_(), relative); }
    float Distance() const override { return shape_.length(); }
    void Apply(float e, int increments) override {
        Vector3 p = shape_.At(e);
        if (increments != 0 && !shape_.samples.empty())
            p += (shape_.samples.back() - shape_.samples.front()) * static_cast<float>(increments);
        set_(snapping ? Snap(p) : p);
    }

  private:
    Get get_;
    Set set_;
    PathShape shape_;
};

// A value that exists only for the callback: from -> to, handed to `f`.
template <typename F>
class VirtualPlugin final : public Plugin {
  public:
    VirtualPlugin(float from, float to, F f) : f_(std::move(f)), from_(from), target_(to) {}
    void Start(bool relative) override { change_ = relative ? target_ : target_ - from_; }
    float Distance() const override { return std::fabs(change_); }
    void Apply(float e, int increments) override {
        f_(from_ + change_ * (static_cast<float>(increments) + e));
    }

  private:
    F f_;
    float from_, target_, change_ = 0;
};

// Storage for a new tween's plugin: inside the slot when it fits.
inline constexpr size_t kPluginCapacity = 176;
struct NewSlot {
    uint32_t index;
    void* memory;
    bool onHeap;
};
NewSlot AcquireTweenSlot(size_t size, size_t align);
uint32_t CommitTween(uint32_t index, Plugin* plugin, bool onHeap);  // returns the generation

}  // namespace engine::tween_detail

#pragma once
// Animation clips: key lists for the transforms of a character, each addressed
// by a path of child names below the animated object ("Hips/Spine/Head"; the
// empty path is the animated object itself). Keys are interpolated linearly
// (rotations by slerp). A clip can also carry events: a time and a name that
// the animator delivers to its listeners when playback passes that time.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

template <typename T>
struct ClipKey {
    float time = 0.0f;
    T value{};
};

// Which parts of a transform a curve animates.
enum TransformChannel : unsigned {
    kChannelPosition = 1u,
    kChannelRotation = 2u,
    kChannelScale = 4u,
};

struct TransformCurve {
    std::string path;
    std::vector<ClipKey<Vector3>> position;
    std::vector<ClipKey<Quaternion>> rotation;
    std::vector<ClipKey<Vector3>> scale;

    unsigned channels() const;
    // Values at a time in seconds; before the first key the first value,
    // after the last the last one.
    Vector3 SamplePosition(float time) const;
    Quaternion SampleRotation(float time) const;
    Vector3 SampleScale(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

class AnimationClip {
  public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, bool looping = true)
        : name(std::move(clipName)), loop(looping) {}

    std::string name;
    bool loop = true;

    // Keys may be added in any order; they are kept sorted by time.
    void AddPositionKey(std::string_view path, float time, Vector3 value);
    void AddRotationKey(std::string_view path, float time, Quaternion value);
    void AddScaleKey(std::string_view path, float time, Vector3 value);
    void AddEvent(AnimationEvent event);

    // The last key or event time, or a longer length set explicitly.
    float length() const { return length_; }
    void SetLength(float seconds);

    const std::vector<TransformCurve>& curves() const { return curves_; }
    // curves()[curve].SampleRotation(time) to the last bit, from the slerp
    // arcs the clip keeps between neighbouring keys: an animator samples
    // every rotation curve each frame, and the angle between two keys does
    // not change.
    Quaternion SampleRotation(size_t curve, float time) const;
    const TransformCurve* FindCurve(std::string_view path) const;
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Maps playback time (seconds, growing without bound) to clip time:
    // wrapped when looping, held at the end otherwise.
    float WrapTime(float time) const;

    // Grows with every key, event or length added or set, so a pose worked
    // out from the clip can tell it is still the clip's.
    unsigned revision() const { return revision_; }

  private:
    TransformCurve& CurveFor(std::string_view path);
    void Extend(float time);

    std::vector<TransformCurve> curves_;
    // Per curve, the arc from each rotation key to the next.
    std::vector<std::vector<SlerpArc>> rotationArcs_;
    std::vector<AnimationEvent> events_;
    float keysEnd_ = 0.0f;
    float explicitLength_ = 0.0f;
    float length_ = 0.0f;
    unsigned revision_ = 0;
};

}  // namespace engine

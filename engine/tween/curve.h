#pragma once
// Animation curves: Hermite keys (time, value, in tangent, out tangent), as
// the data files store them. Used as an easing by tweens and read directly by
// the game (jump bounces, slow motion, gliding factors).

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: a smooth step.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);

    // Clamps before the first and after the last key; an infinite tangent
    // holds the left key's value up to the next key (a step).
    float Evaluate(float time) const;

    // Keeps keys sorted by time; returns the index of the new key.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    // Sets both tangents of a key to the slope between its neighbours; weight
    // 0 gives the plain average, 1 a flat tangent.
    void SmoothTangents(int index, float weight);

    const std::vector<Keyframe>& keys() const { return keys_; }
    std::vector<Keyframe>& keys() { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    // Time of the last key, 0 when empty.
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine

/*
 * Builds keyframe curves and reads them as cubic Hermite pieces. Evaluate finds the two keys
 * around a time by binary search, so keys_ has to stay in time order: the constructor sorts it and
 * AddKey inserts at the right place. Code that changes times through the mutable keys() must keep
 * that order itself. Tangents are slopes, value per unit of time, and SmoothTangents derives them
 * from the neighbouring keys.
 */
#include "engine/tween/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Keys (0, 0) and (2, 6) get slope 3 on their facing sides. The outer tangents stay 0 because
// Evaluate clamps there and does not read them. Equal times give slope 0 instead of dividing by
// zero.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN compares false with every key and would pass both ends below.
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The end checks above guarantee a key later than `time` that is not the first, so both `it`
    // and `it - 1` are valid.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // The Hermite formula works on s in 0..1, so slopes are scaled to the span: slope 3 over 2
    // time units becomes 6.
    const float m0 = a.outTangent * span;
    const float m1 = b.inTangent * span;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // With flat tangents, values 0 and 10 and s = 0.25, only the b.value weight counts: 3 * 0.0625
    // - 2 * 0.015625 = 0.15625, giving 1.5625.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * m1;
}

// A key at a time already present goes after the existing ones.
int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const auto inserted = keys_.insert(it, key);
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= length()) return;
    Keyframe& k = keys_[index];
    const Keyframe* prev = index > 0 ? &keys_[index - 1] : nullptr;
    const Keyframe* next = index + 1 < length() ? &keys_[index + 1] : nullptr;
    float slope = 0.0f;
    // The slope skips the key's own value: (0, 0), (1, 5), (2, 4) gives 2 for the middle key, and
    // weight 0.5 halves it to 1. An end key uses its single neighbour; a lone key gets 0.
    if (prev && next && next->time != prev->time)
        slope = (next->value - prev->value) / (next->time - prev->time);
    else if (next && next->time != k.time)
        slope = (next->value - k.value) / (next->time - k.time);
    else if (prev && k.time != prev->time)
        slope = (k.value - prev->value) / (k.time - prev->time);
    slope *= 1.0f - std::clamp(weight, 0.0f, 1.0f);
    k.inTangent = k.outTangent = slope;
}

}  // namespace engine

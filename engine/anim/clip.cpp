/*
 * Stores a clip's keys and events sorted by time and works out the values between keys. Each Add
 * call inserts in order, lengthens the clip if needed and raises the revision. Curves and their
 * rotation arcs sit in two parallel lists that must grow together. Sampling changes nothing and
 * expects clip time, which WrapTime derives from playback time.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Samples keys at a time: before the first key its value, after the last
// that one's, else between(i, t), where key i is the one before the time and
// t its fraction of the way to key i + 1.
template <typename T, typename Between>
T SampleKeysBy(const std::vector<ClipKey<T>>& keys, float time, Between between) {
    if (keys.empty()) return T{};
    // These two checks also keep the search below from returning either end of the list, so next
    // and next - 1 are both real keys.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const ClipKey<T>& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    // Keys at 1 and 3 sampled at 1.5 give 0.25.
    float t = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return between(static_cast<size_t>(prev - keys.begin()), t);
}

template <typename T, typename Lerp>
T SampleKeys(const std::vector<ClipKey<T>>& keys, float time, Lerp lerp) {
    return SampleKeysBy(
        keys, time, [&](size_t i, float t) { return lerp(keys[i].value, keys[i + 1].value, t); });
}

template <typename T>
void InsertKey(std::vector<ClipKey<T>>& keys, float time, T value) {
    // A key with the time of an existing one goes after it. Two inner keys at time 1 thus make a
    // jump: values lead up to the first and go on from the second.
    auto pos = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const ClipKey<T>& k) { return t < k.time; });
    keys.insert(pos, ClipKey<T>{time, value});
}

}  // namespace

unsigned TransformCurve::channels() const {
    return (position.empty() ? 0u : kChannelPosition) | (rotation.empty() ? 0u : kChannelRotation) |
           (scale.empty() ? 0u : kChannelScale);
}

Vector3 TransformCurve::SamplePosition(float time) const {
    return SampleKeys(position, time, Vector3::LerpUnclamped);
}

Quaternion TransformCurve::SampleRotation(float time) const {
    return SampleKeys(rotation, time, Quaternion::Slerp);
}

Vector3 TransformCurve::SampleScale(float time) const {
    return SampleKeys(scale, time, Vector3::LerpUnclamped);
}

void AnimationClip::AddPositionKey(std::string_view path, float time, Vector3 value) {
    InsertKey(CurveFor(path).position, time, value);
    Extend(time);
    ++revision_;
}

void AnimationClip::AddRotationKey(std::string_view path, float time, Quaternion value) {
    TransformCurve& curve = CurveFor(path);
    InsertKey(curve.rotation, time, value.normalized());
    // CurveFor adds to both lists at once, so the curve's position in curves_ also finds its arcs.
    std::vector<SlerpArc>& arcs = rotationArcs_[static_cast<size_t>(&curve - curves_.data())];
    arcs.clear();
    // All arcs are rebuilt, since a key put in the middle splits one: three keys give two arcs, a
    // single key none.
    for (size_t i = 0; i + 1 < curve.rotation.size(); ++i)
        arcs.emplace_back(curve.rotation[i].value, curve.rotation[i + 1].value);
    Extend(time);
    ++revision_;
}

Quaternion AnimationClip::SampleRotation(size_t curve, float time) const {
    const std::vector<SlerpArc>& arcs = rotationArcs_[curve];
    // As TransformCurve::SampleRotation, whose Slerp clamps t first.
    return SampleKeysBy(curves_[curve].rotation, time,
                        [&](size_t i, float t) { return arcs[i].At(Mathf::Clamp01(t)); });
}

void AnimationClip::AddScaleKey(std::string_view path, float time, Vector3 value) {
    InsertKey(CurveFor(path).scale, time, value);
    Extend(time);
    ++revision_;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    float time = event.time;
    auto pos = std::upper_bound(events_.begin(), events_.end(), time,
                                [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(pos, std::move(event));
    Extend(time);
    ++revision_;
}

void AnimationClip::SetLength(float seconds) {
    explicitLength_ = std::max(0.0f, seconds);
    // A set length can lengthen the clip but not cut keys off: with the last key at 2,
    // SetLength(1) gives 2 and SetLength(3) gives 3.
    length_ = std::max(keysEnd_, explicitLength_);
    ++revision_;
}

// The pointer is good until a key for a new path is added, which may move the curves.
const TransformCurve* AnimationClip::FindCurve(std::string_view path) const {
    for (const TransformCurve& c : curves_)
        if (c.path == path) return &c;
    return nullptr;
}

float AnimationClip::WrapTime(float time) const {
    if (length_ <= 0.0f) return 0.0f;
    if (!loop) return std::clamp(time, 0.0f, length_);
    // fmod keeps the sign of the time: at length 2, 5 becomes 1, while -0.5 stays negative and is
    // lifted to 1.5.
    float wrapped = std::fmod(time, length_);
    return wrapped < 0.0f ? wrapped + length_ : wrapped;
}

TransformCurve& AnimationClip::CurveFor(std::string_view path) {
    for (TransformCurve& c : curves_)
        if (c.path == path) return c;
    curves_.push_back(TransformCurve{std::string(path), {}, {}, {}});
    rotationArcs_.emplace_back();
    return curves_.back();
}

void AnimationClip::Extend(float time) {
    keysEnd_ = std::max(keysEnd_, time);
    length_ = std::max(keysEnd_, explicitLength_);
}

}  // namespace engine

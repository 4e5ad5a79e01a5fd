/*
 * Holds the maths behind the rotation, jump, punch, shake and path plugins. Rotations and paths
 * work in two steps: Begin or Build captures the start value and prepares the change, then At
 * turns eased progress into a value and relies on that preparation. Jumps, punches and shakes are
 * plain functions of progress that return zero at both ends, so the value lands exactly on its
 * base. None of them keep running state, so progress may be evaluated in any order.
 */
#include "engine/tween/plugin.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/tween.h"

namespace engine::tween_detail {

// Scales the angle about a fixed axis: a 90 degree turn with `times` 3 becomes 270 about the same
// axis.
Quaternion PowRotation(Quaternion q, float times) {
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    return Quaternion::AngleAxis(angle * times, axis);
}

void EulerRotation::Begin(Quaternion current, Vector3 target, bool relative) {
    start = current;
    startEuler = current.eulerAngles();
    switch (static_cast<RotateMode>(mode)) {
        case RotateMode::Fast:
            end = Quaternion::Euler(relative ? startEuler + target : target);
            // q and -q are the same rotation; flipping the sign makes the slerp in At take the
            // shorter arc.
            if (Quaternion::Dot(start, end) < 0) end = {-end.x, -end.y, -end.z, -end.w};
            break;
        case RotateMode::FastBeyond360:
            // The difference stays in degrees per axis and is not wrapped, so going from 0 to 720
            // makes two full turns, which a quaternion end value could not express.
            change = relative ? target : target - startEuler;
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            change = target;
            break;
    }
}

Quaternion EulerRotation::At(float e, int increments) const {
    // Whole loops and progress add up: a change of 90 with 2 increments and e = 0.5 turns 225
    // degrees.
    const float k = static_cast<float>(increments) + e;
    switch (static_cast<RotateMode>(mode)) {
        case RotateMode::Fast: {
            if (increments == 0) return Quaternion::SlerpUnclamped(start, end, e);
            // delta satisfies start * delta = end, so it is applied on the right. Each further
            // loop then begins where the one before it ended.
            const Quaternion delta = Quaternion::Inverse(start) * end;
            const Quaternion from = start * PowRotation(delta, static_cast<float>(increments));
            return Quaternion::SlerpUnclamped(from, from * delta, e);
        }
        case RotateMode::FastBeyond360:
            return Quaternion::Euler(startEuler + change * k);
        case RotateMode::WorldAxisAdd:
            // Multiplying on the left turns about the fixed outer axes; the local mode multiplies
            // on the right and turns about the object's own.
            return Quaternion::Euler(change * k) * start;
        case RotateMode::LocalAxisAdd:
            return start * Quaternion::Euler(change * k);
    }
    return start;
}

float EulerRotation::Distance() const {
    if (static_cast<RotateMode>(mode) == RotateMode::Fast) return Quaternion::Angle(start, end);
    return change.magnitude();
}

float JumpArc(float e, int numJumps) {
    if (e <= 0 || e >= 1) return 0;
    const float x = e * static_cast<float>(numJumps);
    // u is the position within the current jump: 2 jumps at e = 0.25 give x = 0.5, u = 0.5 and the
    // full height of 1, while e = 0.5 gives u = 0, the landing between them.
    const float u = x - std::floor(x);
    return 4.0f * u * (1.0f - u);
}

float PunchWave(float e, int vibrato, float elasticity) {
    if (e <= 0 || e >= 1) return 0;
    // Each vibration is one swing out and one back. With vibrato 10 there are 20 halves: e = 0.125
    // is phase 2.5, an outward swing peaking at 0.9, and e = 0.175 is phase 3.5, a backswing of
    // -0.85 times the elasticity.
    const int halves = 2 * std::max(1, vibrato);
    const float phase = e * static_cast<float>(halves);
    const int k = static_cast<int>(phase);
    const float amplitude = 1.0f - static_cast<float>(k) / static_cast<float>(halves);
    const float sign = (k & 1) ? -std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    return sign * amplitude * std::sin(Mathf::PI * (phase - static_cast<float>(k)));
}

namespace {
// 0..1 from a seed and an index, the same every time.
float Hash01(uint32_t seed, uint32_t i) {
    uint32_t x = seed ^ (i * 0x9E3779B9u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

// Shake points alternate sides (180 degrees apart, give or take half the
// randomness) and shrink towards the end when fading out; the first and last
// are the start value.
Vector3 ShakePoint(uint32_t seed, int i, int n, Vector3 strength, float randomness, bool fadeOut) {
    if (i <= 0 || i >= n) return {};
    const auto u = static_cast<uint32_t>(i);
    // Randomness 90 shifts each point by up to 45 degrees either way. Index 0 of the hash gives
    // the base direction shared by the whole shake.
    const float angle = (Hash01(seed, 0) * 360.0f + 180.0f * static_cast<float>(i) +
                         (Hash01(seed, u) * 2.0f - 1.0f) * randomness * 0.5f) *
                        Mathf::Deg2Rad;
    const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
    // The shifted index draws z separately from the angle, so the two do not move together.
    const float z = Hash01(seed, u + 7919u) * 2.0f - 1.0f;
    return Vector3(std::cos(angle) * strength.x, std::sin(angle) * strength.y, z * strength.z) *
           fade;
}
}  // namespace

Vector3 ShakeOffset(uint32_t seed, float e, int vibrato, Vector3 strength, float randomness,
                    bool fadeOut) {
    if (e <= 0 || e >= 1) return {};
    // Points 0 and n are zero, so at least 2 steps are needed to have one that moves. With n = 10,
    // e = 0.25 gives x = 2.5, halfway between points 2 and 3.
    const int n = std::max(2, vibrato);
    const float x = e * static_cast<float>(n);
    const int i = static_cast<int>(x);
    const Vector3 a = ShakePoint(seed, i, n, strength, randomness, fadeOut);
    const Vector3 b = ShakePoint(seed, i + 1, n, strength, randomness, fadeOut);
    return Vector3::LerpUnclamped(a, b, x - static_cast<float>(i));
}

namespace {
// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}
}  // namespace

void PathShape::Build(Vector3 start, bool relative) {
    std::vector<Vector3> points;
    points.reserve(waypoints.size() + 1);
    points.push_back(start);
    for (Vector3 w : waypoints)
        points.push_back(relative ? start + w : w);
    samples.clear();
    lengths.clear();
    samples.push_back(start);
    lengths.push_back(0);
    const int spans = static_cast<int>(points.size()) - 1;
    const int steps = catmullRom ? resolution : 1;
    for (int i = 0; i < spans; ++i) {
        // The curve has no points beyond its ends, so the end point stands in for the missing
        // neighbour.
        const Vector3 p0 = points[std::max(0, i - 1)];
        const Vector3 p3 = points[std::min(spans, i + 2)];
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            const Vector3 p = catmullRom ? CatmullRom(p0, points[i], points[i + 1], p3, t)
                                         : Vector3::LerpUnclamped(points[i], points[i + 1], t);
            // The length must be added first, while samples.back() is still the previous point.
            // Both vectors stay the same size: 3 waypoints at resolution 10 give 31 entries.
            lengths.push_back(lengths.back() + Vector3::Distance(samples.back(), p));
            samples.push_back(p);
        }
    }
}

Vector3 PathShape::At(float e) const {
    // A path without length has nothing to divide by and rests on its last sample.
    if (samples.size() < 2 || length() <= 0) return samples.empty() ? Vector3() : samples.back();
    const float d = std::clamp(e, 0.0f, 1.0f) * length();
    // Searching by distance rather than by sample index gives the even speed. With lengths 0, 1, 3
    // and e = 0.5, d is 1.5, i is 2 and u is 0.25. At d = 0 the search returns index 0, so i is
    // raised to 1 to keep i - 1 valid.
    const auto it = std::lower_bound(lengths.begin(), lengths.end(), d);
    const size_t i = std::max<size_t>(1, static_cast<size_t>(it - lengths.begin()));
    const float span = lengths[i] - lengths[i - 1];
    const float u = span > 0 ? (d - lengths[i - 1]) / span : 1.0f;
    return Vector3::LerpUnclamped(samples[i - 1], samples[i], u);
}

}  // namespace engine::tween_detail

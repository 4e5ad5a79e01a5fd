/*
 * Implements the longer operations of the math types: damped motion, angles, rotations, colours,
 * 4x4 matrices and boxes. The functions keep no state between calls; a damped velocity lives with
 * the caller, and SlerpArc carries its own precomputed angle. Rotations built from axes, Euler
 * angles or direction vectors become quaternions, which are blended, read back as angles or
 * expanded into matrices. Near-zero lengths, parallel directions and tiny determinants are caught
 * before a division and answered with a fallback such as identity or a plain lerp.
 */
#include "engine/core/math.h"

namespace engine {

namespace Mathf {
// Advances a critically damped spring by one step and writes the new speed back through
// `velocity`, so the caller must pass the same variable each frame. With current 0, target 10,
// velocity 0, smoothTime 0.5 and deltaTime 0.1, it returns about 0.62 and leaves velocity at about
// 10.7.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    // A paused frame leaves both position and velocity untouched, and the division by deltaTime
    // further down is never reached with zero.
    if (deltaTime <= 0.0f) return current;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees is what limits the speed. The target is then moved to
    // match the shortened distance, which is why the real one is kept in originalTo for the
    // overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the original target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        // Once output is the target, the difference below is zero, so the spring comes to rest
        // instead of swinging past.
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed) {
    // Re-expresses the target as the nearest equivalent angle: from 350 to 10 the spring aims at
    // 370 and turns 20 degrees forward, not 340 back. The result is therefore not wrapped into
    // 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}
}  // namespace Mathf

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float dist = d.magnitude();
    // The zero test matters when maxDelta is negative: dist <= maxDelta then fails, and the next
    // line would divide zero by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos returns NaN; the clamp prevents
    // that.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The z part of the cross product gives the side: from (1, 0) to (0, 1) it is 1, so the angle
    // is +90. Opposite vectors give 0, which Sign counts as positive, so they read +180.
    float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqr = Dot(onNormal, onNormal);
    // This compares a squared length, so a normal shorter than 0.001 counts as having no
    // direction.
    if (sqr < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // Removes the part of v along the normal. For a near-zero normal Project returns zero, so v
    // comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    // The normal must have length one, or the factor 2 no longer mirrors. (1, -1, 0) against (0,
    // 1, 0) has dot -1 and becomes (1, 1, 0).
    return direction - normal * (2.0f * Dot(normal, direction));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sqr = v.sqrMagnitude();
    // Compares squares so the root is taken only for vectors that are too long. Shorter ones, zero
    // included, pass through unchanged.
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float unsignedAngle = Angle(from, to);
    // The cross product points along the turning axis, so its agreement with `axis` decides the
    // sign. From forward to right the cross product is up: +90 about up, -90 about down.
    float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
    return unsignedAngle * sign;
}

// Turns the direction at an even rate and blends the length separately, so the path between
// vectors of equal length follows an arc rather than cutting across.
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float ma = a.magnitude(), mb = b.magnitude();
    // A vector without length has no direction to turn from, so this falls back to a straight
    // blend.
    if (ma < Mathf::Epsilon || mb < Mathf::Epsilon) return LerpUnclamped(a, b, t);
    Vector3 na = a / ma, nb = b / mb;
    float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // The part of nb at right angles to na. Together they span the plane of the turn, and dir is
    // na turned by theta within it.
    Vector3 rel = (nb - na * dot);
    // Parallel or opposite directions leave no perpendicular part and so define no plane to turn
    // in.
    if (rel.sqrMagnitude() < 1e-12f) return LerpUnclamped(a, b, t);
    rel.Normalize();
    Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
    return dir * Mathf::LerpUnclamped(ma, mb, t);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    Vector3 out;
    // Each axis is its own spring, so maxSpeed limits the axes separately and not the length of
    // the combined velocity.
    for (int i = 0; i < 3; ++i)
        out[i] =
            Mathf::SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return out;
}

namespace {
// AngleAxis about an axis already of length one: the same numbers, without
// normalising the axis (Euler turns about the three unit axes every frame).
Quaternion AboutUnitAxis(float angleDeg, Vector3 n) {
    // A quaternion stores half the angle: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}
}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // In a product the right-hand rotation acts first, so this order applies Z, then X, then Y.
    // eulerAngles() relies on the same order when it reads the angles back.
    return AboutUnitAxis(yDeg, Vector3::up()) * AboutUnitAxis(xDeg, Vector3::right()) *
           AboutUnitAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    Vector3 n = axis.normalized();
    // normalized() returns zero for a too short axis; without this test the result would not be a
    // unit quaternion.
    if (n.sqrMagnitude() < Mathf::Epsilon) return identity();
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {
// Converts three perpendicular unit axes to a quaternion. Each branch solves first for a component
// that is well away from zero, with s being four times that component, since dividing by a small
// one would magnify rounding errors.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 fwd) {
    // Columns of the rotation matrix are right, up and forward.
    float m00 = right.x, m01 = up.x, m02 = fwd.x;
    float m10 = right.y, m11 = up.y, m12 = fwd.y;
    float m20 = right.z, m21 = up.z, m22 = fwd.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // The identity has trace 3, so s = 4 and w = 1. A half turn about X has the diagonal 1, -1, -1
    // and trace -1; it takes the next branch, where s = 4, x = 1 and w = 0.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return Quaternion::Normalize(q);
}
}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < Mathf::Epsilon) return identity();
    // In this left-handed system up cross forward is right, and forward cross right is up;
    // swapping the operands would mirror the basis.
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // Forward is parallel to up: pick any perpendicular right.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
    }
    r.Normalize();
    // Recomputes up from the two axes already fixed, because the `up` passed in need not be
    // perpendicular to forward.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

// Builds the shortest turn between two directions; their lengths don't matter. If either is near
// zero, both the dot and cross products are zero and the last line yields identity.
Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // For opposite directions both the cross product and 1 + d vanish, so the general formula has
    // no axis left. Any perpendicular axis serves for a half turn; the second choice covers `a`
    // lying along right.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos, which is in the proportion of the half
    // angle's sine and cosine, so normalising replaces any trigonometry. At 90 degrees both are 1
    // and become 0.7071.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    // Identity stands in for a quaternion with no length, for instance when two blended rotations
    // cancel out.
    if (m < Mathf::Epsilon) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

namespace {
// The shorter way round: `to` turned into the hemisphere of `from`, and the
// cosine of the angle between them.
float ShorterWay(Quaternion from, Quaternion& to) {
    float d = Quaternion::Dot(from, to);
    if (d < 0.0f) {
        // A quaternion and its negation are the same rotation, so flipping all four parts changes
        // the path of the blend but not its end.
        to = {-to.x, -to.y, -to.z, -to.w};
        d = -d;
    }
    return d;
}

// At either end (an animator layer at full weight asks for t = 1) one weight
// is sin(±0)/sin(theta) = ±0 and the other sin(theta)/sin(theta) = 1 exactly,
// so they need no angle: 1 - t and t are those numbers, signed zero included.
// A cosine that is NaN (NaN parts) keeps the full formula.
bool AtAnEnd(float t, float cosine) {
    return (t == 0.0f || t == 1.0f) && cosine >= 0.0f;
}

Quaternion Weighted(Quaternion a, Quaternion b, float wa, float wb) {
    return Quaternion::Normalize(
        {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}
}  // namespace

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = ShorterWay(a, b);
    // Close to a cosine of 1 the sine in the divisor nears zero. The limit corresponds to
    // rotations about 3.6 degrees apart, where a normalised lerp follows nearly the same arc.
    // Quaternion::Lerp doesn't clamp t, so this branch still extrapolates.
    if (d > 0.9995f) return Lerp(a, b, t);
    if (AtAnEnd(t, d)) return Weighted(a, b, 1.0f - t, t);
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    return Weighted(a, b, std::sin((1.0f - t) * theta) / s, std::sin(t * theta) / s);
}

SlerpArc::SlerpArc(Quaternion from, Quaternion to) : from_(from), to_(to) {
    // Flips the stored to_ itself, so At() needs no further sign check. The tests here and in At()
    // must keep the order and limits of SlerpUnclamped, or the two stop matching bit for bit.
    cosine_ = ShorterWay(from_, to_);
    // Leaves theta_ and sinTheta_ at zero; At() tests the same limit first and so never divides by
    // that zero.
    if (cosine_ > 0.9995f) return;
    theta_ = std::acos(Mathf::Clamp(cosine_, -1.0f, 1.0f));
    sinTheta_ = std::sin(theta_);
}

Quaternion SlerpArc::At(float t) const {
    if (cosine_ > 0.9995f) return Quaternion::Lerp(from_, to_, t);
    if (AtAnEnd(t, cosine_)) return Weighted(from_, to_, 1.0f - t, t);
    return Weighted(from_, to_, std::sin((1.0f - t) * theta_) / sinTheta_,
                    std::sin(t * theta_) / sinTheta_);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    // Takes the shorter way round by negating b, as ShorterWay does. The parts are blended in a
    // straight line and then normalised, so the turning speed is not quite even.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value makes q and -q count as the same rotation, and the minimum keeps acos in
    // range. Differences below about 0.16 degrees read as exactly zero, since acos is too coarse
    // there in float.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero, and lets repeated calls land exactly on `to` once the remaining
    // angle reads as zero.
    if (angle == 0.0f) return to;
    // Turns the limit into a share of the arc: 30 degrees out of 90 gives t = 1/3. The minimum
    // stops it at `to`.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 q(x, y, z);
    // Equals q * v * inverse(q) worked out with two cross products instead of two quaternion
    // products. It holds for unit quaternions only.
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalize(*this);
    // The entries of the rotation matrix needed here, named by row and column. For the order Y * X
    // * Z, r12 is minus the sine of the X angle, while r02/r22 and r10/r11 are the tangents of Y
    // and Z.
    float r02 = 2 * (q.x * q.z + q.w * q.y);
    float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float r10 = 2 * (q.x * q.y + q.w * q.z);
    float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float r20 = 2 * (q.x * q.z - q.w * q.y);
    float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    // Within about 0.26 degrees of straight up or down, Y and Z turn about the same line and can't
    // be told apart. The whole turn is then given to Y, with Z set to zero.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) d += 360.0f;
        // Folds values a hair below 360 to zero, so a tiny negative rounding error doesn't show as
        // a full turn. -30 reads as 330.
        if (d >= 360.0f - 1e-4f) d = 0.0f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Choosing the form with w >= 0 keeps the angle within 0..180.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    angleDeg = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    // Without a turn there is no axis to recover, so right is returned as a valid unit vector.
    axis = s < 1e-5f ? Vector3::right() : Vector3(q.x / s, q.y / s, q.z / s);
}

Color Color::FromHex(uint32_t hex, bool hasAlpha) {
    // Moves RGB up and fills in full alpha, so one unpacking serves both forms: 0xFF8000 becomes
    // 0xFF8000FF, read as (1, 0.502, 0, 1).
    if (!hasAlpha) hex = (hex << 8) | 0xFF;
    return {((hex >> 24) & 0xFF) / 255.0f, ((hex >> 16) & 0xFF) / 255.0f,
            ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f};
}

Color Color::HSVToRGB(float h, float s, float v) {
    // Hue is in turns and wraps, so 1.25 equals 0.25. It is spread over six sectors; i picks the
    // sector and f is the position within it. Hue 0.25 gives 1.5, so i = 1 and f = 0.5, and at
    // full s and v the colour is (0.5, 1, 0).
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    // Repeat may return its upper end after rounding; the remainder sends sector 6 back to 0.
    int i = static_cast<int>(std::floor(h)) % 6;
    float f = h - std::floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    Matrix4x4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Expects a unit quaternion; any other length would distort the axes as well as turn them.
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        // Scaling the columns equals multiplying by a scale matrix on the right, so a point is
        // scaled first, then rotated, then moved.
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    Matrix4x4 r;
    // Half the view height at distance 1, inverted. At 90 degrees f is 1, so a point at height 5
    // and depth 5 lies on the top edge.
    float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    r.m[0] = f / aspect;
    r.m[5] = f;
    // Together with m[14] this maps depth to -1..1 after the divide. With near 1 and far 3 they
    // are 2 and -3: depth 1 gives -1/1 = -1, depth 3 gives 3/3 = 1.
    r.m[10] = (zFar + zNear) / (zFar - zNear);
    // Copies the view depth into w for the perspective divide; m[15] must then lose the 1 it had
    // from the identity.
    r.m[11] = 1.0f;
    r.m[14] = -2.0f * zFar * zNear / (zFar - zNear);
    r.m[15] = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 r;
    // Scales the range to a width of 2, and m[12] centres it: left 0 and right 800 give 0.0025 and
    // -1, so 0 maps to -1 and 800 to 1. Opposite sides must differ, or this divides by zero.
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = 2.0f / (zFar - zNear);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // The sum goes into a separate matrix, so assigning the product back to one of its operands
    // works. The right-hand matrix acts on a point first.
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // Keeps the divisor away from zero for points on the plane where w vanishes.
    float w = std::fabs(r.w) > 1e-12f ? r.w : 1e-12f;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.at(row, c) = at(c, row);
    return r;
}

// Divides the adjugate by the determinant, which handles projections as well as affine matrices.
// The cofactors go to their own array because each one reads the original elements.
Matrix4x4 Matrix4x4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing the cofactors already computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A matrix with a determinant this small yields identity, with no sign of failure to the
    // caller. A uniform scale of 1e-7 falls under it, its determinant being 1e-21.
    if (std::fabs(det) < 1e-20f) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * det;
    return r;
}

void Bounds::Encapsulate(Vector3 p) {
    // Both corners must be read before center changes, since min() and max() are derived from it.
    // A box at 0 with extents 1 that takes in x = 3 spans -1..3, so its centre moves to 1 and its
    // x extent to 2.
    Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    // Points on the faces count as inside, so a box with zero extents still contains its own
    // centre.
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

}  // namespace engine

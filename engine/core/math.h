/*
 * Declares the value types that carry positions, directions, rotations, colours, matrices and
 * boxes, with the scalar helpers they build on. Short operations are inline here and the longer
 * ones are compiled separately. The types are plain copies of floats without ownership, and
 * default construction gives a usable neutral value such as a zero vector or an identity rotation.
 * Rotations normally travel as unit quaternions and turn into column-major matrices when combined
 * with translation, scale or projection.
 */
#pragma once
// The engine's own math types. The world is left-handed: +X right, +Y up,
// +Z forward. Angles in public interfaces are degrees; Euler angles are
// applied Z, then X, then Y (roll, pitch, yaw) and read back in 0..360.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Compared with lengths in some places and with squared lengths in others; against a squared
// length it stands for a length of 0.001.
inline constexpr float Epsilon = 1e-6f;

// NaN fails both comparisons and passes through unchanged. lo must not exceed hi.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// The share of the way from a to b, also for descending ranges: 15 between 20 and 10 gives 0.5. An
// empty range gives 0 instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Zero counts as positive, so the result can be used as a factor without wiping out the value.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
// The tolerance grows with the larger value but doesn't drop below 8e-6: 0 and 5e-6 match, and
// around 1000 a gap just under 0.001 does.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
// floor rounds downwards, so negative input wraps too: -30 with length 360 gives 330. The clamp
// absorbs rounding at the ends, which means the result can equal length. length must not be zero.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Folds a sawtooth of twice the length into a triangle: with length 3, t = 4 gives 3 - |4 - 3| =
// 2.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest difference between two angles in degrees, in -180..180.
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 this is 20, and from 10 to 350 it is 340, returned as -20. An exact half turn
    // stays +180.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// The result isn't wrapped: three quarters of the way from 350 to 10 is 365.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
// Stops exactly on the target instead of stepping past it. A negative maxDelta moves away from it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    // Within reach, the target is returned as the caller wrote it. Otherwise the value stays near
    // current and may leave 0..360: from 350 towards 10, a step of 15 gives 365, and the next step
    // returns 10.
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t² - 2t³ is flat at both ends: t = 0.25 becomes 0.15625, while 0.5 stays 0.5.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Critically damped spring towards target; velocity is carried by the caller.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
// As SmoothDamp, but takes the shorter way round the circle; velocity is in degrees per second.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed = INFINITY);
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Spares the square root where lengths are only compared.
    float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        float m = magnitude();
        // Vectors of length 1e-5 or less become zero instead of being blown up, so callers must be
        // ready for a result that isn't of length one.
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        return Vector2(a.x - b.x, a.y - b.y).magnitude();
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
    // Unsigned, in degrees from 0 to 180; a vector with almost no length gives 0.
    static float Angle(Vector2 from, Vector2 to);
    // Positive when the turn goes from +X towards +Y.
    static float SignedAngle(Vector2 from, Vector2 to);

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison, part by part; computed values that differ by rounding are unequal.
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }
};
inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected, at z = 0. The way back is
    // explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        // Quaternion::AngleAxis and LookRotation depend on this zero result to detect a missing
        // direction.
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    // Changes the vector in place, unlike the static Quaternion::Normalize, which returns the
    // result.
    void Normalize() { *this = normalized(); }
    explicit operator Vector2() const { return {x, y}; }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign. With these axes right cross up is forward, and up
    // cross forward is right.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Limits t to 0..1 and blends the length along with the direction.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    // Mirrors the direction at the plane with this normal, which must have length one.
    static Vector3 Reflect(Vector3 direction, Vector3 normal);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // Unsigned angle in degrees between two directions.
    static float Angle(Vector3 from, Vector3 to);
    // Angle in degrees from one direction to another around an axis, -180..180.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // The caller keeps velocity from call to call; it is both read and updated.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = INFINITY);

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Any index other than 0 or 1 reaches z, so a wrong index isn't reported.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }
};
inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// For matrix work, w = 1 makes a position that translation moves, and w = 0 a direction that it
// doesn't.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// Holds a rotation as the axis times the sine of half the angle in x, y, z and the cosine of half
// the angle in w. Rotating, inverting and measuring angles assume length one; the constructor
// doesn't enforce it.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Rotation by Euler angles in degrees: Z first, then X, then Y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // The axis may have any length, but one too short to normalise gives identity.
    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // Rotation whose forward (+Z) points along `forward` with `up` as close to up as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // The shortest rotation that turns one direction into the other.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Only negates the axis, which is the true inverse just for unit quaternions.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Unlike the Lerp of the vectors and Color, this doesn't limit t; the result is normalised.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // Doesn't pass `to`, however large maxDegrees is.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Normalize(Quaternion q);

    // Euler angles in degrees, each in 0..360.
    Vector3 eulerAngles() const;
    Quaternion normalized() const { return Normalize(*this); }
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;

    // Composes two rotations, the right-hand one acting first; a * b therefore differs from b * a
    // in general. The result isn't normalised, so rounding adds up over long chains of products.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    // Tolerant, unlike the comparison of vectors. The sign counts: q and -q turn things alike but
    // have a dot product of -1 and compare unequal, whereas Angle gives 0 for them.
    bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

// A slerp between two fixed rotations with what depends only on them worked
// out once: the shorter way round and the angle between them. At(t) gives
// Quaternion::SlerpUnclamped(from, to, t) to the last bit; an animation clip
// keeps one per pair of neighbouring rotation keys, which it slerps at a new
// time every frame.
class SlerpArc {
  public:
    // The default arc runs from identity to identity; its cosine of 1 sends At() down the lerp
    // path, so the zero sinTheta_ is not used as a divisor.
    SlerpArc() = default;
    SlerpArc(Quaternion from, Quaternion to);
    Quaternion At(float t) const;

  private:
    // to_ may hold the negation of the rotation passed in, so that the arc runs the shorter way.
    Quaternion from_, to_;
    // The angle and its sine are filled in only when cosine_ is at most 0.9995.
    float cosine_ = 1.0f, theta_ = 0.0f, sinTheta_ = 0.0f;
};

// Channels are nominally 0..1 but are not clamped, so sums and products can go beyond that.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // From 0xRRGGBB (alpha 1) or 0xRRGGBBAA when hasAlpha.
    static Color FromHex(uint32_t hex, bool hasAlpha = false);
    static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    // Hue is given in turns, not degrees, and wraps around; the result has alpha 1.
    static Color HSVToRGB(float h, float s, float v);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha too; use WithAlpha afterwards to keep the original opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

// Column-major 4x4 matrix: m[col * 4 + row].
struct Matrix4x4 {
    // Starts as the identity, and the factory functions rely on this by writing only the elements
    // that differ.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    // Combines the three so that a point is scaled, then rotated, then translated.
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 Rotate(Quaternion r);
    // Perspective projection into OpenGL clip space for a left-handed view (+Z forward).
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    // Maps the given box to -1..1 on each axis, with zNear at -1, and leaves w at 1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);

    // The row comes first here although storage runs by column: at(1, 3) is m[13], the y
    // translation.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    // Returns identity when the determinant is almost zero.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    Vector3 MultiplyPoint(Vector3 p) const;     // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine
    // Ignores translation, as suits directions and offsets.
    Vector3 MultiplyVector(Vector3 v) const;
    Vector4 operator*(Vector4 v) const;
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The left and lower edges belong to the rectangle and the far ones don't, so a point on the
    // border of two adjoining rectangles is in just one. With zero or negative width or height
    // nothing is inside.
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

// extents is half the size on each axis. A default box is the single point at the origin, so to
// enclose a set of points set center to the first one before adding the others; otherwise the
// origin is included too.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    void Encapsulate(Vector3 p);
    // Unlike Rect::Contains, this counts both sides of each axis as inside.
    bool Contains(Vector3 p) const;
};

}  // namespace engine

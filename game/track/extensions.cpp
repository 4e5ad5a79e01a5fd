/*
 * Shared helpers for moving a body over a surface, damping rotations, blending gradients, handling
 * time stamps as text and evaluating curves. The two move functions share one downward raycast and
 * differ in whether the new rotation is applied at once or smoothed. Nothing is kept here between
 * calls, so a caller that damps must hand back the same velocity variable in each frame. Stamps go
 * out through TimestampToString and come back through ParseTimestamp, which accepts either decimal
 * mark.
 */
#include "game/track/extensions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/time.h"
#include "engine/core/wall_clock.h"
#include "engine/render/particles.h"
#include "engine/tween/tweens.h"

namespace HC::Core {

using engine::Gradient;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::Vector3;

void Extensions::Fade(engine::ParticleSystem* ps, float time) {
    if (!ps) return;
    Gradient start = ps->colorOverLifetime;
    Gradient target = ps->colorOverLifetime;
    // The target keeps the colour keys and zeroes the alpha ones, so the particles turn
    // transparent without shifting in hue.
    std::vector<engine::GradientAlphaKey> clear = ps->colorOverLifetime.alphaKeys();
    for (auto& key : clear)
        key.alpha = 0.0f;
    target.SetKeys(target.colorKeys(), clear);
    engine::Ref<engine::ParticleSystem> ref(ps);
    // Both gradients are captured by value, so each step blends from the original look and not
    // from the result of the step before. The system may be destroyed before the tween ends, hence
    // the check through ref on each step.
    engine::Tweens::Virtual(0.0f, 1.0f, time, [ref, start, target](float t) {
        if (auto* p = ref.get())
            p->colorOverLifetime = Utilities::LerpGradient(start, target, t, false, false);
    }).SetTarget(ps);
}

bool Extensions::GetRaycastDownAtNewPosition(Rigidbody* rg, Vector3 movementDirection, float speed,
                                             uint32_t colliderLayer,
                                             std::optional<uint32_t> blockLayer,
                                             RaycastHit& hitInfo) {
    // The direction is not normalised, so its length scales the speed. With a unit direction,
    // speed 5 and a 0.02 s frame, the point lies 0.1 units ahead.
    Vector3 next = rg->position() + movementDirection * speed * engine::Time::deltaTime();
    // Without a blockLayer the probe is skipped and the ray alone decides the result.
    if (blockLayer && engine::Physics::CheckSphere(next, 0.1f, *blockLayer)) {
        hitInfo = {};
        return false;
    }
    Vector3 down = -(rg->rotation() * Vector3::up());
    return engine::Physics::Raycast(next, down, hitInfo, INFINITY, colliderLayer);
}

void Extensions::MoveRigidbodyAlongCollider(Rigidbody* rg, Vector3 movementDirection, float speed,
                                            uint32_t colliderLayer,
                                            std::optional<uint32_t> blockLayer) {
    RaycastHit hit;
    // With no surface below the new place, or with the way blocked, the body is neither moved nor
    // turned.
    if (!GetRaycastDownAtNewPosition(rg, movementDirection, speed, colliderLayer, blockLayer, hit))
        return;
    rg->MoveRotation(Quaternion::FromToRotation(Vector3::up(), hit.normal));
    // The body's position is held half a unit off the surface, measured along the normal, so the
    // gap stays the same on slopes.
    rg->MovePosition(hit.point + hit.normal * 0.5f);
}

bool Extensions::MoveRigidbodyAlongColliderWithDamping(Rigidbody* rg, Vector3 movementDirection,
                                                       float speed, Vector3& refDampedEuler,
                                                       float smoothTime, uint32_t colliderLayer,
                                                       std::optional<uint32_t> blockLayer) {
    RaycastHit hit;
    if (!GetRaycastDownAtNewPosition(rg, movementDirection, speed, colliderLayer, blockLayer, hit))
        return false;
    Quaternion target = Quaternion::FromToRotation(Vector3::up(), hit.normal);
    // Only the rotation is smoothed; the position below goes straight to the surface. On the early
    // return above, refDampedEuler is left as it was.
    Vector3 euler = Utilities::SmoothDampEulerAngle(
        rg->rotation().eulerAngles(), target.eulerAngles(), refDampedEuler, smoothTime);
    rg->MoveRotation(Quaternion::Euler(euler));
    rg->MovePosition(hit.point + hit.normal * 0.5f);
    return true;
}
using engine::Mathf::SmoothDamp;
using engine::Mathf::SmoothDampAngle;

// Each axis is damped separately with its own component of refEuler as velocity, which is updated
// in place and needed again in the next frame.
Vector3 Utilities::SmoothDampEulerAngle(Vector3 currentEuler, Vector3 targetEuler,
                                        Vector3& refEuler, float smooth) {
    float dt = engine::Time::deltaTime();
    Vector3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = SmoothDampAngle(currentEuler[i], targetEuler[i], refEuler[i], smooth, dt);
    return out;
}

Quaternion Utilities::QuaternionSmoothDamp(Quaternion rot, Quaternion target, Quaternion& deriv,
                                           float time) {
    float dt = engine::Time::deltaTime();
    // No positive float is smaller than denorm_min, so this catches a step of zero, as in a paused
    // game, before it reaches the damping.
    if (dt < std::numeric_limits<float>::denorm_min()) return rot;
    // q and -q are the same rotation. Flipping the target into the same hemisphere as rot makes
    // the damping take the shorter way round.
    float s = Quaternion::Dot(rot, target) > 0.0f ? 1.0f : -1.0f;
    target = {target.x * s, target.y * s, target.z * s, target.w * s};
    float r[4] = {SmoothDamp(rot.x, target.x, deriv.x, time, dt),
                  SmoothDamp(rot.y, target.y, deriv.y, time, dt),
                  SmoothDamp(rot.z, target.z, deriv.z, time, dt),
                  SmoothDamp(rot.w, target.w, deriv.w, time, dt)};
    // Damping the four components separately leaves the result off unit length, so it is scaled
    // back to a valid rotation.
    float len = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
    if (len > 0.0f)
        for (float& c : r)
            c /= len;
    // Keep the velocity tangent to the unit sphere.
    float d[4] = {deriv.x, deriv.y, deriv.z, deriv.w};
    float dot = d[0] * r[0] + d[1] * r[1] + d[2] * r[2] + d[3] * r[3];
    deriv = {d[0] - dot * r[0], d[1] - dot * r[1], d[2] - dot * r[2], d[3] - dot * r[3]};
    return {r[0], r[1], r[2], r[3]};
}

// Samples both gradients at the union of their key times, so no key of either is lost in the
// blend. Keys at 0 and 1 in one and at 0, 0.5 and 1 in the other give three samples. The flags
// only choose whose key times are gathered: each sample still yields both a colour key and an
// alpha key.
Gradient Utilities::LerpGradient(const Gradient& a, const Gradient& b, float t, bool noAlpha,
                                 bool noColor) {
    std::vector<float> times;
    auto add = [&times](float time) {
        if (std::find(times.begin(), times.end(), time) == times.end()) times.push_back(time);
    };
    if (!noColor) {
        for (auto& k : a.colorKeys())
            add(k.time);
        for (auto& k : b.colorKeys())
            add(k.time);
    }
    if (!noAlpha) {
        for (auto& k : a.alphaKeys())
            add(k.time);
        for (auto& k : b.alphaKeys())
            add(k.time);
    }
    std::vector<engine::GradientColorKey> colors;
    std::vector<engine::GradientAlphaKey> alphas;
    for (float time : times) {
        engine::Color c = engine::Color::Lerp(a.Evaluate(time), b.Evaluate(time), t);
        colors.push_back({c, time});
        alphas.push_back({c.a, time});
    }
    Gradient out;
    out.SetKeys(std::move(colors), std::move(alphas));
    return out;
}

double Utilities::GetTimestamp() {
    return engine::WallClock::Now();
}

namespace {
// A stamp is a plain decimal number: digits with at most one decimal point.
// The C library's readers also take hexadecimal, exponents, "inf" and "nan",
// which no stamp the game writes holds.
bool ParseWhole(const std::string& text, double& out) {
    size_t digits = 0, points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    // Turns away an empty text, a lone "." and "1.2.3", while ".5" passes.
    if (digits == 0 || points > 1) return false;
    // from_chars ignores the locale, so the point is the decimal mark on any machine. The check on
    // end below makes sure the whole text was used.
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}
}  // namespace

std::optional<double> Utilities::ParseTimestamp(std::string_view timestamp) {
    std::string text(timestamp);
    double stamp = 0;
    if (ParseWhole(text, stamp)) return stamp;
    // A stamp written where the decimal mark is a comma.
    for (char& c : text)
        if (c == ',') c = '.';
    // "1700000000,250" fails the first attempt and is read here as 1700000000.25. "1,234.5" now
    // holds two points and is refused.
    if (ParseWhole(text, stamp)) return stamp;
    return std::nullopt;
}

float Utilities::SecondsPassedFromTimestamp(std::string_view timestamp) {
    const std::optional<double> stamp = ParseTimestamp(timestamp);
    if (!stamp) return -1.0f;
    // Subtracted as doubles and narrowed afterwards: near 1.7 billion a float moves in steps of
    // 128 seconds, which would swallow short intervals. A stamp ahead of the clock gives a
    // negative result too.
    return static_cast<float>(GetTimestamp() - *stamp);
}

std::string Utilities::TimestampToString(double stamp) {
    char buffer[64];
    // Keeps milliseconds, so 12.3456 becomes "12.346". snprintf takes its decimal mark from the C
    // locale, which is why ParseTimestamp must also accept a comma.
    std::snprintf(buffer, sizeof buffer, "%.3f", stamp);
    return buffer;
}

std::string Utilities::ReturnIntegerSuffix(int number) {
    switch (number) {
        case 1:
            return "ST";
        case 2:
            return "ND";
        case 3:
            return "RD";
        default:
            return "TH";
    }
}

std::string Utilities::AddSpacesToSentence(std::string_view text, bool preserveAcronyms) {
    // Empty or blank text ends here, which also makes text[0] below valid.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::string out;
    out.reserve(text.size() * 2);
    out += text[0];
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i], prev = text[i - 1];
        if (upper(c)) {
            // A capital gets a space before it when it follows a character that is neither a space
            // nor a capital. With preserveAcronyms, the last capital of a run also starts a new
            // word if a lower-case letter follows: "PlayerHTTPServer" becomes "Player HTTP
            // Server", and without the flag "Player HTTPServer".
            bool afterWord = prev != ' ' && !upper(prev);
            bool endOfAcronym =
                preserveAcronyms && upper(prev) && i + 1 < text.size() && !upper(text[i + 1]);
            if (afterWord || endOfAcronym) out += ' ';
        }
        out += c;
    }
    return out;
}

Vector3 GraphicFunctions::GetQuadraticCoordinates(Vector3 p0, Vector3 c0, Vector3 p1, float t) {
    float u = 1.0f - t;
    // The weights add up to 1 for any t; at t = 0.5 they are 0.25, 0.5 and 0.25.
    return p0 * (u * u) + c0 * (2.0f * t * u) + p1 * (t * t);
}

Vector3 GraphicFunctions::GetCatmullRomPosition(float t, Vector3 p0, Vector3 p1, Vector3 p2,
                                                Vector3 p3) {
    // The coefficients are doubled and halved again at the end. At t = 0 only a remains, giving
    // p1; at t = 1 the four add up to twice p2. The slope at p1 is (p2 - p0) / 2, so neighbouring
    // spans meet without a kink.
    Vector3 a = p1 * 2.0f;
    Vector3 b = p2 - p0;
    Vector3 c = p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3;
    Vector3 d = -p0 + p1 * 3.0f - p2 * 3.0f + p3;
    return (a + b * t + c * (t * t) + d * (t * t * t)) * 0.5f;
}

}  // namespace HC::Core

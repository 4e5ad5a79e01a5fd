/*
 * Draws random numbers, points and rotations from one shared Mersenne Twister that starts with a
 * fixed seed, so its sequence repeats from run to run unless InitState reseeds it. The shape
 * samplers build on the float Range, so an extra draw from one caller shifts the results that
 * later callers get.
 */
#include "engine/core/random.h"

#include <chrono>

namespace engine {

namespace {
std::mt19937& State() {
    static std::mt19937 gen(12345u);
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    State().seed(seed);
}

std::mt19937& Random::Generator() {
    return State();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(State());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Draw from the closed interval by scaling a 24-bit integer.
    uint32_t bits = State()() >> 8;
    // The 24 bits fit a float exactly, so the largest draw, 16777215, is divided by itself and
    // gives t = 1.
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * t;
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // Points within 0.01 of the centre are drawn again, since a near-zero vector has no
        // dependable direction to normalize.
        if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

namespace {
bool& Reproducible() {
    static bool reproducible = false;
    return reproducible;
}
}  // namespace

void Random::SetReproducible(bool reproducible) {
    Reproducible() = reproducible;
}

std::mt19937 Random::FreshGenerator() {
    // Uses up one draw of the shared generator, which moves its sequence on.
    if (Reproducible()) return std::mt19937(State()());
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<uint32_t>(now), static_cast<uint32_t>(now >> 32)};
    return std::mt19937(seq);
}

}  // namespace engine

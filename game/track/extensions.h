#pragma once
// Small operations the whole game shares: list shuffles, damping, time
// stamps, text and curve formulas. Stateless: damping velocities belong to
// the caller.

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/render/gradient.h"

namespace engine {
class ParticleSystem;
}

namespace HC::Core {

class Extensions {
  public:
    template <typename Range, typename Action>
    static void ForEach(Range&& range, Action&& action) {
        for (auto&& element : range)
            action(element);
    }

    // Fisher–Yates from the back: a fresh clock-seeded generator for this
    // call, or the engine's own generator when engineRandom is set.
    template <typename T>
    static void Shuffle(std::vector<T>& list, bool engineRandom = false) {
        int n = static_cast<int>(list.size());
        if (n <= 1) return;
        std::mt19937 fresh;
        if (!engineRandom) fresh = engine::Random::FreshGenerator();
        while (n > 1) {
            int k = engineRandom ? engine::Random::Range(0, n)
                                 : std::uniform_int_distribution<int>(0, n - 1)(fresh);
            --n;
            std::swap(list[k], list[n]);
        }
    }

    // Fades a particle system's colour-over-lifetime to transparent over `time`.
    static void Fade(engine::ParticleSystem* ps, float time);

    // Casts down (along the body's own down) from where the body will be
    // after this frame's move; false with an empty hit when the probe sphere
    // at that place touches `blockLayer`.
    static bool GetRaycastDownAtNewPosition(engine::Rigidbody* rg,
                                            engine::Vector3 movementDirection, float speed,
                                            uint32_t colliderLayer,
                                            std::optional<uint32_t> blockLayer,
                                            engine::RaycastHit& hitInfo);
    static void MoveRigidbodyAlongCollider(engine::Rigidbody* rg, engine::Vector3 movementDirection,
                                           float speed, uint32_t colliderLayer,
                                           std::optional<uint32_t> blockLayer);
    static bool MoveRigidbodyAlongColliderWithDamping(engine::Rigidbody* rg,
                                                      engine::Vector3 movementDirection,
                                                      float speed, engine::Vector3& refDampedEuler,
                                                      float smoothTime, uint32_t colliderLayer,
                                                      std::optional<uint32_t> blockLayer);
};

class Utilities {
  public:
    // Per-axis angle smooth-damp over the frame's time step.
    static engine::Vector3 SmoothDampEulerAngle(engine::Vector3 currentEuler,
                                                engine::Vector3 targetEuler,
                                                engine::Vector3& refEuler, float smooth);
    static engine::Gradient LerpGradient(const engine::Gradient& a, const engine::Gradient& b,
                                         float t, bool noAlpha, bool noColor);
    static engine::Quaternion QuaternionSmoothDamp(engine::Quaternion rot,
                                                   engine::Quaternion target,
                                                   engine::Quaternion& deriv, float time);
    // Seconds since 1970-01-01 UTC, with fraction.
    static double GetTimestamp();
    // A stamp written by GetTimestamp read back (a decimal comma too); nothing
    // when the text is no finite number.
    static std::optional<double> ParseTimestamp(std::string_view timestamp);
    // Seconds since a stamp written by GetTimestamp as text; -1 when the text
    // is no number.
    static float SecondsPassedFromTimestamp(std::string_view timestamp);
    // The stamp as text, the way the game stores it.
    static std::string TimestampToString(double stamp);
    static std::string ReturnIntegerSuffix(int number);
    static std::string AddSpacesToSentence(std::string_view text, bool preserveAcronyms);
};

class GraphicFunctions {
  public:
    // The quadratic Bézier point with start p0, control c0 and end p1.
    static engine::Vector3 GetQuadraticCoordinates(engine::Vector3 p0, engine::Vector3 c0,
                                                   engine::Vector3 p1, float t);
    // The uniform Catmull–Rom point between p1 (t = 0) and p2 (t = 1).
    static engine::Vector3 GetCatmullRomPosition(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                 engine::Vector3 p2, engine::Vector3 p3);
};

}  // namespace HC::Core

#pragma once
// The engine's random numbers: one seedable generator for the game, and fresh
// clock-seeded generators for callers that want their own sequence.

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

class Random {
  public:
    static void InitState(uint32_t seed);
    // Integer in [min, max): the maximum is excluded. Returns min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max]: the maximum is included.
    static float Range(float min, float max);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();
    static std::mt19937& Generator();
    // A generator seeded from the clock, independent of the engine's one; or,
    // once reproducible runs are asked for, seeded from the engine's
    // generator, so a run with the same seed plays the same way.
    static std::mt19937 FreshGenerator();
    static void SetReproducible(bool reproducible);
};

}  // namespace engine

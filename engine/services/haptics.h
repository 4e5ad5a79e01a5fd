#pragma once
// Haptic impacts. A desktop has no motor: impacts are counted (so tests and
// the report can see them) and logged at debug level. Switched off by the
// player's setting, impacts are neither counted nor logged.

namespace engine {

enum class HapticImpact { Light, Medium, Heavy };

class Haptics {
  public:
    static void Light() { Play(HapticImpact::Light); }
    static void Medium() { Play(HapticImpact::Medium); }
    static void Heavy() { Play(HapticImpact::Heavy); }
    static void Play(HapticImpact impact);

    static bool enabled();
    static void SetEnabled(bool enabled);
    static int count(HapticImpact impact);
    static int totalCount();
    static void ResetCounts();
};

}  // namespace engine

/*
 * Counts and logs haptic impacts by strength in one static state shared by the calls below. While
 * disabled, Play returns before counting, but earlier counts stay until ResetCounts.
 */
#include "engine/services/haptics.h"

#include <array>

#include "engine/core/log.h"

namespace engine {

namespace {
struct HapticsState {
    bool enabled = true;
    // Indexed by the numeric value of HapticImpact, as is the name table in Play; a new strength
    // needs a larger array, a name and a term in totalCount.
    std::array<int, 3> counts{};
};
HapticsState& S() {
    static HapticsState s;
    return s;
}
}  // namespace

void Haptics::Play(HapticImpact impact) {
    auto& s = S();
    if (!s.enabled) return;
    s.counts[static_cast<int>(impact)]++;
    static const char* names[] = {"light", "medium", "heavy"};
    Log::Debug(std::string("haptics: ") + names[static_cast<int>(impact)] + " impact");
}

bool Haptics::enabled() {
    return S().enabled;
}
void Haptics::SetEnabled(bool enabled) {
    S().enabled = enabled;
}
int Haptics::count(HapticImpact impact) {
    return S().counts[static_cast<int>(impact)];
}
int Haptics::totalCount() {
    auto& c = S().counts;
    return c[0] + c[1] + c[2];
}
void Haptics::ResetCounts() {
    S().counts = {};
}

}  // namespace engine

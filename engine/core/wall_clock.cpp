/*
 * Answers Now() from a replacement function kept in one shared slot, or from Time::utcNow() while
 * that slot is empty; EngineNow() skips the slot.
 */
#include "engine/core/wall_clock.h"

#include "engine/core/time.h"

namespace engine {

namespace {
std::function<double()>& Replacement() {
    static std::function<double()> clock;
    return clock;
}
}  // namespace

double WallClock::EngineNow() {
    return Time::utcNow();
}

double WallClock::Now() {
    const auto& clock = Replacement();
    return clock ? clock() : EngineNow();
}

void WallClock::Override(std::function<double()> clock) {
    Replacement() = std::move(clock);
}

}  // namespace engine

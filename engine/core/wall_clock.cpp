#include "engine/core/wall_clock.h"

#include <chrono>

namespace engine {

namespace {
std::function<double()>& Replacement() {
    static std::function<double()> clock;
    return clock;
}
}  // namespace

double WallClock::SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double WallClock::Now() {
    const auto& clock = Replacement();
    return clock ? clock() : SystemNow();
}

void WallClock::Override(std::function<double()> clock) {
    Replacement() = std::move(clock);
}

}  // namespace engine

#include "ad_faults.h"

#include <memory>
#include <random>

namespace AdFaults {

std::function<engine::LocalAdProvider::Outcome(engine::AdFormat)> RandomOutcomes(unsigned seed) {
    // A generator of its own, so the game's draws stay what the seed makes them.
    auto generator = std::make_shared<std::mt19937>(seed * 2654435761u + 17u);
    return [generator](engine::AdFormat) {
        using Outcome = engine::LocalAdProvider::Outcome;
        constexpr Outcome kOutcomes[] = {Outcome::Shown, Outcome::LoadFails, Outcome::DisplayFails,
                                         Outcome::ClosedEarly};
        return kOutcomes[std::uniform_int_distribution<int>(0, 3)(*generator)];
    };
}

}  // namespace AdFaults

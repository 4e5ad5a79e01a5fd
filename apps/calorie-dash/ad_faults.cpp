#include "ad_faults.h"

#include <memory>
#include <random>

#include "engine/services/local_ad_provider.h"

namespace AdFaults {

void Install(unsigned seed) {
    auto* provider = dynamic_cast<engine::LocalAdProvider*>(engine::AdMediation::current());
    if (!provider) return;
    // A generator of its own, so the game's draws stay what the seed makes them.
    auto generator = std::make_shared<std::mt19937>(seed * 2654435761u + 17u);
    engine::LocalAdProvider::Config config = provider->config();
    config.chooseOutcome = [generator](engine::AdFormat) {
        using Outcome = engine::LocalAdProvider::Outcome;
        constexpr Outcome kOutcomes[] = {Outcome::Shown, Outcome::LoadFails, Outcome::DisplayFails,
                                         Outcome::ClosedEarly};
        return kOutcomes[std::uniform_int_distribution<int>(0, 3)(*generator)];
    };
    provider->SetConfig(config);
}

}  // namespace AdFaults

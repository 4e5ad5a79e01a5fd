#pragma once
// --ad-faults: an advertising network at its worst. Every load and every show
// goes its own way, drawn from the seed: it fails to load, fails to display,
// is closed as early as it lets the player, or plays through. The screens
// that wait for advertisements must give control back in every case.

#include <functional>

#include "engine/services/local_ad_provider.h"

namespace AdFaults {

std::function<engine::LocalAdProvider::Outcome(engine::AdFormat)> RandomOutcomes(unsigned seed);

}  // namespace AdFaults

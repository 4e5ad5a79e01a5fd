#pragma once
// --ad-faults: an advertising network at its worst. Every load and every show
// goes its own way, drawn from the seed: it fails to load, fails to display,
// is dismissed before its end, or plays through. The screens that wait for
// advertisements must give control back in every case.

namespace AdFaults {

// Makes the installed local provider's requests go that way.
void Install(unsigned seed);

}  // namespace AdFaults

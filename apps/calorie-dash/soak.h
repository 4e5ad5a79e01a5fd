#pragma once
// --soak: while the built-in player plays its runs, samples the process at
// every tenth of the way (resident memory, live objects, tweens, routines,
// delayed calls, physics bodies) and prints one line per sample, then one
// closing line that says whether memory and the live counts came back.

namespace Soak {

void Install(int runs);

}  // namespace Soak

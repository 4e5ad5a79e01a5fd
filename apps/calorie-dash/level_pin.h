#pragma once
// --level N: every run of the program plays level N, so a level can be
// measured over many runs in one process. Each run after the first starts the
// engine's generator from the next seed, so run k plays as seed + k.

namespace LevelPin {

void Install(int level, unsigned seed);

}  // namespace LevelPin

#pragma once
// How well the built-in player plays: at skill 1 it sees and does everything
// at once; as the skill falls it reacts later, steers less exactly, misjudges
// its lean on a rail and misses taps, like a person of that skill. Its own
// generator is seeded from the run's seed, so the same seed plays the same
// way, and it never draws from the game's generator, so the level is the same
// at every skill.

#include <deque>
#include <random>

namespace BotSkill {

void Configure(float skill, unsigned seed, bool revives = true);
float skill();
// Whether the player takes the revive offer of a failed run.
bool revives();

// A new run: the generator starts again from the seed and the run's number.
void StartRun(int run);
// The sideways place the player aims at, given the one it wants now: what it
// wanted a reaction time ago, a little off.
float Aim(float wanted, double now);
// The lean on a rail as the player feels it: late and a little off.
float Feel(float lean, double now);
// Whether a tap the finish asks for is made.
bool Tap();

}  // namespace BotSkill

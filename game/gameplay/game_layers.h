#pragma once
// The game's physics layers, named once at start-up before anything reads a
// layer by name.

namespace GameLayers {
inline constexpr int Floor = 8;
inline constexpr int Wall = 9;
inline constexpr int Player = 10;
inline constexpr int Body = 11;  // the runner's body
inline constexpr int Obstacle = 16;
inline constexpr int Food = 17;
inline constexpr int Trainer = 18;

void Setup();
}  // namespace GameLayers

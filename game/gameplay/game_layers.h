#pragma once
// The game's physics layers, named once at start-up before anything reads a
// layer by name.

#include <cstdint>

namespace GameLayers {
inline constexpr int Floor = 8;
inline constexpr int Wall = 9;
inline constexpr int Player = 10;
inline constexpr int Body = 11;  // the runner's body
inline constexpr int Obstacle = 16;
inline constexpr int Food = 17;
inline constexpr int Trainer = 18;

// The layers of a wall's colliders: its trigger and its bricks.
inline constexpr uint32_t WallParts = (1u << Obstacle) | (1u << Wall);

void Setup();
}  // namespace GameLayers

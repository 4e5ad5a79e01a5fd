#pragma once
// The game scene "Game" (build index 1): the hub first, then the managers,
// the screens and the level.

namespace Content {
inline constexpr const char* kGameSceneName = "Game";
void RegisterGameScene();
}  // namespace Content

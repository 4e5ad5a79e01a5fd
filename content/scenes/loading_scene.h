#pragma once
// The loading scene (build index 0), where the process starts: the ad
// manager (which then lives for the whole process), the loading bar and the
// consent panel.

namespace Content {
inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr int kLoadingSceneIndex = 0;
void RegisterLoadingScene();
}  // namespace Content

#pragma once
// "Voxel Test": the runner figure as its voxel cloud on a floor, running on
// the spot; a tap or click on it shoots the voxels around the touched point
// off, and they tumble to the floor. Opened by calorie-dash --screen
// voxel-test.

namespace Content {
inline constexpr const char* kVoxelTestSceneName = "Voxel Test";
void RegisterVoxelTestScene();
}  // namespace Content

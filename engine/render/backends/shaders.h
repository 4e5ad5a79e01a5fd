#pragma once
// GLSL sources of the built-in programs, written in the subset shared by
// GLSL 3.30 core and GLSL ES 3.00; the device puts the version line first.

namespace engine::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace engine::shaders

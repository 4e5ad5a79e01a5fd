#pragma once
// The runner the player steers: a rounded low-poly figure with a skeleton,
// fatness blend shapes, its animations, collider, body and head bar.

namespace Content {

inline constexpr const char* kRunnerTemplate = "Runner";

// Registers the "Runner" template; safe to call again.
void RegisterRunner();

}  // namespace Content

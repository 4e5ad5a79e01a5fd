#pragma once
// The authored content: the scenes and the templates they use.

namespace Content {
// Registers the scenes and every template; safe to call again.
void Register();
// Register(), then opens the first scene.
void StartGame();
}  // namespace Content

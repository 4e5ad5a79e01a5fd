#pragma once
// The screens of the game scene: one canvas scaled from 1080 x 1920 with the
// screen manager, every screen module, the effects layer and the black fade.

namespace engine {
class Scene;
}
class UIManager;
class UserData;

namespace Content {
// Builds the canvas and every screen; `wallet` feeds the currency display.
UIManager* BuildUI(engine::Scene& scene, UserData* wallet);
}  // namespace Content

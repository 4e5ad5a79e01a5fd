#pragma once
// The meta game's part of the game scene: the sequence of screens after a
// win, the shop and the progression screens, wired to the finish screen.

namespace engine {
class Scene;
}
class UIManager;

namespace Content {
void BuildMetaGame(engine::Scene& scene, UIManager& ui);
}  // namespace Content

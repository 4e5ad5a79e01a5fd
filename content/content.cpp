#include "content/content.h"

#include "content/scenes/game_scene.h"
#include "engine/core/scene.h"
#include "game/gameplay/game_layers.h"

namespace Content {

namespace {
// Templates, sounds and other shared content: made once per process.
void RegisterTemplates() {}
}  // namespace

void Register() {
    GameLayers::Setup();
    // Scenes are registered every time, so a test that registered its own
    // scene under the same index gets the game's back.
    RegisterGameScene();
    static bool templatesDone = false;
    if (templatesDone) return;
    templatesDone = true;
    RegisterTemplates();
}

void StartGame() {
    Register();
    engine::SceneManager::LoadSceneImmediate(kGameSceneName);
}

}  // namespace Content

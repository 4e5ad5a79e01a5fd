#include "content/content.h"

#include "content/scenes/game_scene.h"
#include "engine/core/scene.h"
#include "game/gameplay/game_layers.h"

namespace Content {

void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    GameLayers::Setup();
    RegisterGameScene();
}

void StartGame() {
    Register();
    engine::SceneManager::LoadSceneImmediate(kGameSceneName);
}

}  // namespace Content

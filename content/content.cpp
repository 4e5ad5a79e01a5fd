#include "content/content.h"

#include "content/camera/camera_rig.h"
#include "content/finish/finish_templates.h"
#include "content/runner/runner.h"
#include "content/scenes/game_scene.h"
#include "content/scenes/loading_scene.h"
#include "content/scenes/voxel_test_scene.h"
#include "content/tools/tool_looks.h"
#include "content/track/track_templates.h"
#include "engine/core/scene.h"
#include "game/gameplay/game_layers.h"

namespace Content {

namespace {
// Templates, sounds and other shared content: made once per process.
void RegisterTemplates() {
    RegisterCameraTemplates();
    RegisterRunner();
    RegisterTrackTemplates();
    RegisterFinishTemplates();
    Tools::RegisterToolTemplates();
}
}  // namespace

void Register() {
    GameLayers::Setup();
    // Scenes are registered every time, so a test that registered its own
    // scene under the same index gets the game's back.
    RegisterLoadingScene();
    RegisterGameScene();
    RegisterVoxelTestScene();
    static bool templatesDone = false;
    if (templatesDone) return;
    templatesDone = true;
    RegisterTemplates();
}

void StartGame() {
    Register();
    // The process starts in the loading scene, which opens the game scene.
    engine::SceneManager::LoadSceneImmediate(kLoadingSceneName);
}

}  // namespace Content

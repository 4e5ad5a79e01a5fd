#include "content/scenes/game_scene.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/core/settings_loader.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/core/user_data.h"

namespace Content {

namespace {
void BuildGameScene(engine::Scene& scene) {
    using namespace HC::Core;
    engine::GameObject* hub = engine::GameObject::CreateIn(scene, "User");
    User* user = hub->AddComponent<User>();
    user->settings = SettingsLoader::Shared();

    engine::GameObject* managers = engine::GameObject::CreateIn(scene, "Managers");
    managers->AddComponent<UserData>();
    user->stageManager = managers->AddComponent<StageManager>();
}
}  // namespace

void RegisterGameScene() { engine::SceneManager::Register(kGameSceneName, BuildGameScene, 1); }

}  // namespace Content

#include "content/scenes/game_scene.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "game/camera/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_catalog.h"
#include "game/core/settings_loader.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/ui/run_screens.h"
#include "game/ui/settings_screens.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_moneys.h"
#include "game/ui/ui_tutorial.h"

namespace Content {

namespace {
using engine::GameObject;
using engine::Scene;

// A screen starts hidden; the hub shows the ones a scene starts with.
template <typename T>
T* AddScreen(UIManager& ui, const char* name) {
    GameObject* go = GameObject::Create(name, ui.transform());
    T* screen = go->AddComponent<T>();
    screen->canvas = go->AddComponent<engine::CanvasGroup>();
    go->SetActive(false);
    ui.modules.push_back(screen);
    return screen;
}

void BuildScreens(Scene& scene, UserData* wallet) {
    GameObject* root = GameObject::CreateIn(scene, "Canvas");
    UIManager* ui = root->AddComponent<UIManager>();
    ui->mainCanvas = root->AddComponent<engine::Canvas>();
    AddScreen<HC::Core::UIStart>(*ui, "UIStart");
    AddScreen<HC::Core::UIGame>(*ui, "UIGame");
    AddScreen<HC::Core::UITutorial>(*ui, "UITutorial");
    auto* moneys = AddScreen<UIMoneys>(*ui, "UIMoneys");
    moneys->currencyInterface = wallet;
    moneys->moneyTypes = {{MoneyType::MainCurrency, "Coins", "0", 0},
                          {MoneyType::SecondoryCurrency, "Gems", "0", 0}};
    AddScreen<UIFinish>(*ui, "UIFinish");
    AddScreen<UIFailed>(*ui, "UIFailed");
    AddScreen<UIHome>(*ui, "UIHome");
    AddScreen<HC::Core::UIDebug>(*ui, "UIDebug");
    AddScreen<UISettings>(*ui, "UISettings");
    AddScreen<UIRateUs>(*ui, "UIRateUs");
}

void BuildGameScene(Scene& scene) {
    using namespace HC::Core;
    GameObject* hub = GameObject::CreateIn(scene, "User");
    User* user = hub->AddComponent<User>();
    user->settings = SettingsLoader::Shared();

    GameObject* managers = GameObject::CreateIn(scene, "Managers");
    managers->AddComponent<GameManager>();
    StageManager* stages = managers->AddComponent<StageManager>();
    const LevelCatalogData& levels = LevelCatalog::Shared();
    stages->outType = levels.outType;
    stages->authoredLevelsLoops = levels.levelsLoopCount;
    stages->stagesPacks = levels.packs;
    user->stageManager = stages;
    UserData* wallet = managers->AddComponent<UserData>();
    managers->AddComponent<DifficultyManager>();

    GameObject* rig = GameObject::CreateIn(scene, "Camera Rig");
    rig->AddComponent<CameraManager>();

    BuildScreens(scene, wallet);
}
}  // namespace

void RegisterGameScene() {
    engine::SceneManager::Register(kGameSceneName, BuildGameScene, 1);
}

}  // namespace Content

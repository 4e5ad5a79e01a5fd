/*
 * Assembles the game scene in code and registers the builder under the scene's name. The User
 * object comes first and is handed its stage manager, input and name list as these are made;
 * audio, camera, screens and the meta game follow. Later steps use earlier results: the wallet
 * goes into the screens, and the screens go into the meta game.
 */
#include "content/scenes/game_scene.h"

#include "content/camera/camera_rig.h"
#include "content/meta/meta_scene.h"
#include "content/sounds/game_sounds.h"
#include "content/ui/ui_layout.h"
#include "engine/audio/source.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "game/camera/camera_manager.h"
#include "game/core/audio_handler.h"
#include "game/core/game_manager.h"
#include "game/core/level_catalog.h"
#include "game/core/names.h"
#include "game/core/settings_loader.h"
#include "game/core/stage_manager.h"
#include "game/core/time_manager.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/core/user_input.h"
#include "game/services/events_handler.h"

namespace Content {

namespace {
using engine::GameObject;
using engine::Scene;

// Only the first handler of the process is kept; a reloaded scene's copy stays idle.
void BuildAudio(Scene& scene) {
    using engine::AudioClip;
    // Registration has to come first, since the clips below are fetched from the resources by
    // name.
    RegisterSounds();
    GameObject* go = GameObject::CreateIn(scene, "AudioHandler");
    auto* audio = go->AddComponent<HC::Core::AudioHandler>();
    audio->musicSource = go->AddComponent<engine::AudioSource>();
    audio->musicSource->SetLoop(true);
    audio->musicSource->SetVolume(0.5f);
    audio->musicSource->SetClip(engine::Resources::Get<AudioClip>(kMainMusic));
    audio->soundSource = go->AddComponent<engine::AudioSource>();
    // One-shot sounds and looping sounds have separate sources, because looping is a setting of
    // the whole source: sharing one would make single sounds repeat.
    audio->soundLoopSource = go->AddComponent<engine::AudioSource>();
    audio->soundLoopSource->SetLoop(true);
    for (const std::string& name : SoundNames())
        audio->clips[name] = engine::Resources::Get<AudioClip>(name);
    for (const std::string& name : MusicNames())
        audio->music[name] = engine::Resources::Get<AudioClip>(name);
}

void BuildGameScene(Scene& scene) {
    using namespace HC::Core;
    GameObject* hub = GameObject::CreateIn(scene, "User");
    User* user = hub->AddComponent<User>();
    user->settings = SettingsLoader::Shared();

    // The managers share one object. Three of them are also linked from the hub as they are added:
    // stages, input and names.
    GameObject* managers = GameObject::CreateIn(scene, "Managers");
    managers->AddComponent<GameManager>();
    StageManager* stages = managers->AddComponent<StageManager>();
    const LevelCatalogData& levels = LevelCatalog::Shared();
    // The level order and packs come from the shared catalog, so the stage manager is filled in
    // before the screens and the meta game are built.
    stages->outType = levels.outType;
    stages->authoredLevelsLoops = levels.levelsLoopCount;
    stages->stagesPacks = levels.packs;
    user->stageManager = stages;
    UserData* wallet = managers->AddComponent<UserData>();
    managers->AddComponent<DifficultyManager>();
    user->userInput = managers->AddComponent<UserInput>();
    user->namesDatabase = managers->AddComponent<Names>();
    managers->AddComponent<TimeManager>();
    BuildAudio(scene);

    BuildCameraRig(*GameObject::CreateIn(scene, kCameraRigTemplate));

    // The wallet must exist by now, as the screens receive it; the meta game in turn needs the
    // finished UIManager, so these two calls cannot swap places.
    UIManager* ui = BuildUI(scene, wallet);
    BuildMetaGame(scene, *ui);

    // The level events; it subscribes on first enable, after the hub.
    GameObject::CreateIn(scene, "EventsHandler")->AddComponent<EventsHandler>();
}
}  // namespace

void RegisterGameScene() {
    engine::SceneManager::Register(kGameSceneName, BuildGameScene, 1);
}

}  // namespace Content

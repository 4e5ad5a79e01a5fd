#include "effect_screens.h"

#include "content/scenes/voxel_test_scene.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/core/user.h"
#include "game/ui/run_screens.h"
#include "game/ui/settings_screens.h"
#include "game/ui/ui_manager.h"

namespace EffectScreens {

namespace {
// Starts the run, then opens the overlay once the run has gone on a little,
// so there is a run behind it to see.
template <typename T>
bool OpenOverARun() {
    auto* user = HC::Core::User::instance;
    auto* start = UIManager::GetModule<HC::Core::UIStart>();
    if (!user || !start || engine::Time::timeSinceLevelLoad() < 0.5) return false;
    static double runningSince = -1.0;
    if (!user->gameIsRunning()) {
        if (start->gameObject()->activeInHierarchy()) user->RunGame();
        runningSince = engine::Time::realtimeSinceStartup();
        return false;
    }
    if (engine::Time::realtimeSinceStartup() - runningSince < 2.0) return false;
    if (T* screen = UIManager::GetModule<T>()) screen->Show();
    return true;
}
}  // namespace

bool OpenPauseOverARun() {
    return OpenOverARun<UIHome>();
}

bool OpenSettingsOverARun() {
    return OpenOverARun<UISettings>();
}

bool OpenVoxelTest() {
    if (!HC::Core::User::instance) return false;
    engine::SceneManager::LoadScene(Content::kVoxelTestSceneName);
    return true;
}

}  // namespace EffectScreens

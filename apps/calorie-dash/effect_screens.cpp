#include "effect_screens.h"

#include "content/scenes/voxel_test_scene.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/core/user.h"
#include "game/gameplay/player.h"
#include "game/ui/run_screens.h"
#include "game/ui/settings_screens.h"
#include "game/ui/ui_manager.h"

namespace EffectScreens {

namespace {
// Starts the run; true once it has gone on for two seconds, so there is a
// run behind an overlay to see.
bool RunUnderway() {
    auto* user = HC::Core::User::instance;
    auto* start = UIManager::GetModule<HC::Core::UIStart>();
    if (!user || !start || engine::Time::timeSinceLevelLoad() < 0.5) return false;
    static double runningSince = -1.0;
    if (!user->gameIsRunning()) {
        if (start->gameObject()->activeInHierarchy()) user->RunGame();
        runningSince = engine::Time::realtimeSinceStartup();
        return false;
    }
    return engine::Time::realtimeSinceStartup() - runningSince >= 2.0;
}

template <typename T>
bool OpenOverARun() {
    if (!RunUnderway()) return false;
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

bool OpenReviveAfterAFall() {
    if (!RunUnderway()) return false;
    // The game's own failure follows: the fail advertisement, then the offer.
    if (Player* runner = Player::user) runner->Dead(runner->transform()->forward() * 3.0f);
    return true;
}

bool OpenVoxelTest() {
    if (!HC::Core::User::instance) return false;
    engine::SceneManager::LoadScene(Content::kVoxelTestSceneName);
    return true;
}

}  // namespace EffectScreens

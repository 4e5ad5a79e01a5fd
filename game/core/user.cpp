/*
 * Drives a run by changing three flags and raising events, while other components do the actual
 * work as listeners. Awake registers the instance and Start raises the loading events, so
 * components can subscribe in their own Awake, as UserData does. Saving works the same way:
 * listeners write their values on onApplicationSaved and one flush follows. Restart ends by
 * loading the scene again.
 */
#include "game/core/user.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/network.h"
#include "engine/tween/tweens.h"
#include "game/core/stage.h"

namespace HC::Core {

engine::Event<>& User::onRestartGlobal() {
    // A function-local static lives as long as the process, so a listener stays attached across
    // scene loads until it is removed.
    static engine::Event<> e;
    return e;
}

void User::InitGame() {
    instance = this;
    engine::Time::SetTargetFrameRate(60);
    engine::Tweens::Init(1000, 100);
}

void User::LateInit() {
    onGamePreInit();
    onApplicationLoaded();
    // The flag is static, so a scene reloaded by Restart skips onFirstGameRun but still raises the
    // other three events.
    if (!gameLoaded) {
        gameLoaded = true;
        onFirstGameRun();
    }
    onGameInit();
}

void User::RunGame() {
    gameIsRunning_ = true;
    onGameRunned();
}

void User::Win() {
    // The first result counts: a later Win or Fail is ignored until the run flag is set again.
    // PauseGame clears the same flag, so neither has an effect while paused.
    if (!gameIsRunning_) return;
    SaveData();
    gameIsRunning_ = false;
    gameWinned_ = true;
    onGameFinished();
}

void User::Fail() {
    if (!gameIsRunning_) return;
    SaveData();
    gameIsRunning_ = false;
    gameFailed_ = true;
    onGameFailed();
}

void User::Revive() {
    gameIsRunning_ = true;
    gameFailed_ = false;
    onRevive();
}

// Pausing and resuming are announced, so that what plays for the run (the
// music) pauses and plays with it.
void User::PauseGame() {
    gameIsRunning_ = false;
    onGamePaused();
}
void User::ResumeGame() {
    gameIsRunning_ = true;
    onGameResume();
}

void User::Restart() {
    // Tweens are dropped without completing, so their completions do not act on a scene about to
    // be replaced.
    engine::Tweens::KillAll(false);
    onRestart();
    onRestartGlobal()();
    // Saved after both restart events, so that what their listeners changed is stored before the
    // scene goes.
    SaveData();
    engine::SceneManager::LoadScene(GameSceneIndex);
}

void User::SaveData() {
    onApplicationSaved();
    engine::PlayerPrefs::Save();
}

void User::LoadData() {
    onApplicationLoaded();
}

void User::ChangeLevelColors() {
    Stage* stage = Stage::actualStage;
    if (!stage || settings.colorPresets.empty()) return;
    int last = static_cast<int>(settings.colorPresets.size()) - 1;
    // Steps to the next preset and wraps: with three presets, 0, 1, 2, then 0 again. The >= also
    // brings an index beyond the list back to 0.
    stage->presetNum = stage->presetNum >= last ? 0 : stage->presetNum + 1;
    engine::PlayerPrefs::SetInt("Creative_preset", stage->presetNum);
    engine::PlayerPrefs::Save();
    stage->ChangeColorPreset();
}

bool User::InternetConnection() const {
    return engine::Network::reachability() != engine::NetworkReachability::NotReachable;
}

void User::OnDisable() {
    engine::Tweens::KillAll(false);
}

void User::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void User::OnApplicationPause(bool paused) {
    onApplicationPaused(paused);
    // Mobile systems may end an app in the background without a quit call, so the pause is the
    // dependable moment to save.
    if (paused) SaveData();
}

void User::OnApplicationQuit() {
    onApplicationQuit();
    SaveData();
}

}  // namespace HC::Core

#pragma once
// The hub of one launch of the game scene: the run flags, the lifecycle
// events every subsystem listens to, and saving. Created before every other
// component of the scene.

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/core/settings.h"

namespace HC::Core {

class StageManager;
class UserInput;
class Names;

class User : public engine::Component {
  public:
    static inline User* instance = nullptr;
    // False at process start; the first LateInit of the process sets it.
    static inline bool gameLoaded = false;

    Settings settings;
    Database database;
    StageManager* stageManager = nullptr;
    UserInput* userInput = nullptr;
    Names* namesDatabase = nullptr;

    engine::Event<> onApplicationSaved;
    engine::Event<> onApplicationLoaded;
    engine::Event<> onGameRunned;
    engine::Event<> onGameFinished;
    engine::Event<> onGameFailed;
    engine::Event<> onRestart;
    engine::Event<> onRevive;
    engine::Event<> onGamePreInit;
    engine::Event<> onGameInit;
    engine::Event<> onFirstGameRun;
    engine::Event<> onGamePaused;
    engine::Event<> onGameResume;
    engine::Event<bool> onApplicationPaused;
    engine::Event<> onApplicationQuit;
    // Like onRestart, but outlives the scene.
    static engine::Event<>& onRestartGlobal();

    bool gameIsRunning() const { return gameIsRunning_; }
    void SetGameIsRunning(bool v) { gameIsRunning_ = v; }
    bool gameWinned() const { return gameWinned_; }
    void SetGameWinned(bool v) { gameWinned_ = v; }
    bool gameFailed() const { return gameFailed_; }
    void SetGameFailed(bool v) { gameFailed_ = v; }

    void InitGame();
    void LateInit();
    void RunGame();
    void Win();
    void Fail();
    void Revive();
    void PauseGame();
    void ResumeGame();
    void Restart();
    void SaveData();
    void LoadData();
    void ChangeLevelColors();
    bool InternetConnection() const;

    // The hub is created before every other component of its scene.
    int ExecutionOrder() const override { return -1000; }
    void Awake() override { InitGame(); }
    void Start() override { LateInit(); }
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The game scene's build index.
    static constexpr int GameSceneIndex = 1;

  private:
    bool gameIsRunning_ = false;
    bool gameWinned_ = false;
    bool gameFailed_ = false;
};

}  // namespace HC::Core

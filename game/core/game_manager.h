#pragma once
// The hub's main listener: turns the lifecycle events into screens, haptic
// feedback and stage bookkeeping.

#include "engine/core/object.h"

class GameManager : public engine::Component {
  public:
    static inline GameManager* instance = nullptr;
    // The revive's black fade: in and out, and how long it stays black.
    static constexpr float kReviveFade = 0.4f;
    static constexpr float kReviveHold = 0.9f;

    void Awake() override;
    void OnDestroy() override;

    void OnGameInitialize();
    void OnGameRun();
    void OnGameWin();
    void OnGameLose();
    void OnGameRestart() {}
    void OnPlayerRevive();
};

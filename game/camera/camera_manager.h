#pragma once
// The camera rig: the main and user-interface cameras and the views the run
// switches between.

#include "engine/core/object.h"

class CameraManager : public engine::Component {
  public:
    static inline CameraManager* instance = nullptr;
    // The camera that follows the runner; switched back on after a revive.
    engine::GameObject* userCamera = nullptr;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

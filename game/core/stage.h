#pragma once
// The root of an instantiated level: registers itself as the current stage,
// sets up the runner, collects the renderers that take the colour preset and
// holds the level's finish.

#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

class Unit;
class Finish;

namespace HC::Core {

class Stage : public engine::Component {
  public:
    enum class FinishType : int { Weight = 0, Punch = 1, Bowling = 2, Trampoline = 3 };

    static inline Stage* actualStage = nullptr;

    Unit* player = nullptr;
    // The four finish set-ups of the level, indexed by FinishType.
    std::vector<engine::GameObject*> finishObjects;
    std::vector<engine::Renderer*> platforms;
    std::vector<engine::Renderer*> rails;
    FinishType finishType = FinishType::Weight;
    ::Finish* finish = nullptr;
    int presetNum = 0;
    engine::Event<> onFinish;

    void Awake() override { actualStage = this; }
    void Start() override;
    void OnDestroy() override;

    void FindStageObjects();
    void ChangeColorPreset();
    void SelectFinishType();
    void Finish();
};

}  // namespace HC::Core

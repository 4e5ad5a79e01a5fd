#pragma once
// A level's finish sequence. When the runner crosses the finish line the
// finish centres it, takes it off the track, swings the camera to the finish
// view, walks it onto the board and plays its ending: the weighing scale with
// its display, the punch that sends a figure flying, the bowling run into a
// line of pins, or the trampoline launch whose landing zone multiplies the
// run's money. Every ending wins the level.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/gameplay/interfaces.h"

namespace engine {
class Animator;
class DataNode;
class SkinnedMeshRenderer;
class Text;
}  // namespace engine
class Enemy;
class Trampoline;
class Unit;

class Finish : public engine::Component, public HC::Core::IInteractable {
  public:
    enum class FinishType : int { Weight = 0, Punch = 1, Bowling = 2, Trampoline = 3 };

    // Where the runner walks to; for Bowling the target of its body type.
    engine::Transform* moveToTarget = nullptr;
    FinishType finishType = FinishType::Weight;
    // Seconds of the final walk; the other timings are fractions of it.
    float finalMoveSpeed = 1.5f;
    // The camera follower's offsets in the finish view.
    engine::Vector3 CameraPosAnimated;
    engine::Vector3 CameraRotAnimated;
    float CameraAnimatedTime = 1.0f;
    // The weighing scale's moving plate and its display.
    engine::GameObject* scaleCube = nullptr;
    engine::Text* textBodyWeight = nullptr;
    float weightTime = 2.0f;
    // Per body type: the plate's local height, and a tenth of the kilograms added.
    float weightVerySkinny = 0.5f;
    float weightSkinny = 1.0f;
    float weightNormal = 2.5f;
    float weightFat = 4.0f;
    float weightVeryFat = 5.5f;
    // The figure punched or thrown.
    Enemy* enemy = nullptr;
    // Per body type: the punch force.
    float punchVerySkinny = 20.0f;
    float punchSkinny = 25.0f;
    float punchVeryNormal = 30.0f;
    float punchFat = 40.0f;
    float punchVeryFat = 50.0f;
    // Bowling targets, indexed by body type.
    std::vector<engine::GameObject*> moveToTypeTarget;
    // The board the runner walks onto.
    engine::Transform* jumpBoard = nullptr;
    // Where the runner jumps to in the trampoline ending.
    engine::Transform* trampolineJumpPosition = nullptr;
    // Landing points of the thrown figure by tap result, each inside a BounceFloor.
    std::vector<engine::Transform*> jumpPosition;
    // A cushion whose channel 0 follows blendShape while isJumped.
    engine::SkinnedMeshRenderer* tramplinePillow = nullptr;
    bool isFly = false;
    float blendShape = 0.0f;
    // Trigger "_jump" at the launch.
    engine::Animator* boardAnim = nullptr;
    // The swaying part of the board.
    ::Trampoline* trampolineScript = nullptr;
    // The kilograms on the display.
    int massWeighingTxt = 0;
    bool isWeighing = false;
    bool isJumped = false;
    Unit* unit = nullptr;
    // The weighing ending has completed.
    bool isDone = false;

    void Awake() override;
    void Update() override;

    // Starts the finish; called by the runner as it crosses the line.
    void GetPreFinishAction(Unit* Getunit);
    // The walk onto the board, for every finish type.
    void TrampolineAnimation();
    // The runner's walk ended: the ending of finishType.
    void OnFinish();
    void Weighing();
    void Punch();
    void Bowling();
    void Trampoline();
    engine::Transform* bowlingTarget();
    // The trampoline launch with the run scale bar's tap result 0..4.
    void WaitTap(int tapState);

    // The level's own numbers for this finish (docs/levels.md).
    void ApplyValues(const engine::DataNode& values);

    // The display's text for a number of kilograms.
    static std::string WeightText(int kilograms);
    // Kilograms the scale counts up to: the fraction of m + 10 a is dropped.
    static int WeighedKilograms(float mass, float weightOfType);

    bool GetIsDone() const override { return isDone; }
    void SetIsDone(bool done) override { isDone = done; }
    bool Interact(HC::Core::Player*) override { return false; }
    bool Interact(IUnit*) override { return false; }

  private:
    float WeightOfType(int bodyType) const;
    void AfterCentring();
    void Launch(int tapState);
    void LandOnBoard(int tapState, float flyTime, float jumpPower, float camTime);
    bool subscribed_ = false;
};

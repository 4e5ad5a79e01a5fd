#pragma once
// Small scene wiring of the finish set-ups: what the editor would have bound
// to events. The punch figure's floor contact feeds its ragdoll's floor
// probe, the pin line knocks its pins over when the runner walks into it,
// and the scale's display hangs over the scale on the screen.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/gameplay/interfaces.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class EnemyesLine;
class Finish;
class RagdollLow;

namespace Content {

// On each body of a finish figure: a contact with the "Floor" layer runs the
// ragdoll's floor probe (the bounce, then the win). The parts of a figure
// share the probe of the first (`lead`), and contacts within a short time
// of each other count as one landing.
class FloorProbe : public engine::Cloneable<FloorProbe> {
  public:
    static constexpr float kLandingTime = 0.5f;
    RagdollLow* ragdoll = nullptr;
    FloorProbe* lead = nullptr;
    // When the figure last touched down; negative before that.
    double landedAt = -1.0;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

// On the pin line: the runner walking into the line knocks the pins over.
class PinsKnock : public engine::Component, public HC::Core::IInteractable {
  public:
    EnemyesLine* line = nullptr;
    bool done = false;
    bool GetIsDone() const override { return done; }
    void SetIsDone(bool value) override { done = value; }
    bool Interact(HC::Core::Player* player) override;
    bool Interact(IUnit*) override { return false; }
};

// Lights the scale's display while the finish weighs.
class ScaleDisplay : public engine::Component {
  public:
    Finish* finish = nullptr;
    engine::Text* text = nullptr;
    void LateUpdate() override;
};

}  // namespace Content

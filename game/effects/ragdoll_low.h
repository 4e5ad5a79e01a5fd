#pragma once
// The light ragdoll of trainers and finish figures: a list of rigid bodies
// switched from kinematic to dynamic and pushed with impulses. A punched
// figure's ragdoll counts down and declares the level won when the landing
// was not handled first.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace engine {
class SkinnedMeshRenderer;
}
class Enemy;
class Unit;

class RagdollLow : public engine::Component {
  public:
    enum class RagdollType : int32_t { Bot = 0, Unit = 1, FitnnessMan = 2 };

    std::vector<engine::Rigidbody*> rgs;
    // The figure that owns this ragdoll (Bot).
    Enemy* enemy = nullptr;
    // First floor contact seen, landing handled, figure punched.
    bool isCheck = false;
    bool isGround = false;
    bool isStartRagdoll = false;
    // Seconds left after the punch before the level is won anyway.
    float timer = 10.0f;
    // Copied from the figure when it is punched.
    float forceDecrement = 0.0f;
    // The runner whose collider is switched off (Unit).
    ::Unit* unit = nullptr;
    std::vector<engine::Collider*> colliders;
    engine::Transform* originalHip = nullptr;
    // In the order of the animated skeleton's depth-first list.
    std::vector<engine::Transform*> ragdollBody;
    // An extra body, pushed too; may be missing.
    engine::Rigidbody* rg = nullptr;
    engine::GameObject* skin = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* animationBody = nullptr;
    engine::SkinnedMeshRenderer* skinnedMeshAnimBody = nullptr;
    engine::RaycastHit hit;
    RagdollType ragdollType = RagdollType::Bot;

    void Awake() override;
    void Update() override { StartTimer(); }
    void OnDestroy() override;

    void EnableRagdoll();
    // Callers pass unit directions; the direction is not normalised here.
    void AddForceRagdoll(engine::Vector3 direction, float force);
    void StartTimer();
    // The floor probe of a punched figure: the first floor contact bounces
    // it again, weaker and steeper; the second wins the level 2 s later.
    // A template so that the figure's class is needed only where a level
    // wires the probe in (include game/gameplay/enemy.h there).
    template <typename E = Enemy>
    void CheckFloor() {
        if (ragdollType == RagdollType::FitnnessMan || !isStartRagdoll) return;
        if (!FloorBelow()) return;
        if (!isCheck) {
            isCheck = true;
            if (E* figure = enemy) {
                figure->force -= forceDecrement;
                figure->coefY += 1.0f;
                figure->GetPunch();
            }
        } else if (!isGround) {
            isGround = true;
            WinLater(2.0f);
        }
    }

  private:
    bool FloorBelow();
    // The trainer's body once it was thrown off on its own.
    engine::Ref<engine::GameObject> detachedBody_;
    static void WinLater(float seconds);
};

/*
 * Holds a stack's bundles still until DropMoney bursts them. SetStateRg switches all bodies
 * between resting and simulated; DropMoney turns them on, applies the explosion, shows the effect
 * and pulses the graphic, and the end of that pulse starts the timer that puts the bodies to rest
 * again.
 */
#include "game/gameplay/money_pack.h"

#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particles.h"
#include "engine/tween/tweens.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void MoneyPack::Start() {
    SetStateRg(false);
}

// The engine's bodies have no switch for collisions alone: switching the
// bundles' colliders does the same.
void MoneyPack::SetStateRg(bool state) {
    for (engine::Rigidbody* body : rg) {
        if (!body) continue;
        for (engine::Collider* c : body->GetComponentsInChildren<engine::Collider>(true))
            c->SetEnabled(state);
        body->SetIsKinematic(!state);
    }
}

bool MoneyPack::Interact(Player* /*player*/) {
    return false;
}

bool MoneyPack::Interact(IUnit* /*iUnit*/) {
    // The first touch returns true, later ones false.
    if (_isDone) return false;
    _isDone = true;
    return true;
}

void MoneyPack::DropMoney(Vector3 forcePosition) {
    // Has to come before the impulse, because a kinematic body does not respond to forces.
    SetStateRg(true);
    for (engine::Rigidbody* body : rg) {
        if (!body) continue;
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
        body->AddExplosionForce(5.0f, forcePosition, 25.0f, 1.0f, engine::ForceMode::Impulse);
    }
    FXMoney(1.4f);
    engine::Ref<MoneyPack> self(this);
    // With the defaults the pulse takes 0.1 + 0.9 seconds and the delay 5, so the bundles freeze
    // about 6 seconds after the burst.
    Scale(scaleValue, scaleDuration, [self] {
        engine::DelayedCalls::Add(
            5.0f,
            [self] {
                if (MoneyPack* pack = self.get()) pack->SetStateRg(false);
            },
            true);
    });
}

void MoneyPack::FXMoney(float scale) {
    if (!fx || !graphic) return;
    // Plays a copy, so the original effect remains for another burst.
    engine::GameObject* copy = engine::Instantiate(*fx->gameObject());
    if (!copy) return;
    copy->transform().SetPositionAndRotation(graphic->transform().position(),
                                             engine::Quaternion::identity());
    copy->transform().SetLocalScale(Vector3(scale, scale, scale));
    copy->SetActive(true);
    if (auto* burst = copy->GetComponent<engine::ParticleSystem>()) burst->Play();
    engine::Destroy(copy, 3.0f);
}

void MoneyPack::Scale(float value, float duration, std::function<void()> callback) {
    if (!graphic) {
        // Without a graphic the callback still runs, at once, or the bundles of DropMoney would
        // never be put to rest.
        if (callback) callback();
        return;
    }
    engine::Transform* t = &graphic->transform();
    // The scale to return to: a graphic at 2 with value 0.9 goes to 1.8 and back to 2.
    Vector3 start = t->localScale();
    // The way back lasts scaleValue seconds, as the stack always has.
    Tweens::Sequence()
        .Append(Tweens::Scale(t, start * value, duration).SetEase(Ease::InBounce))
        .Append(Tweens::Scale(t, start, scaleValue).SetEase(Ease::InBack))
        .SetTarget(t)
        .OnComplete([cb = std::make_shared<std::function<void()>>(std::move(callback))] {
            // An empty callback is allowed.
            if (*cb) (*cb)();
        });
}

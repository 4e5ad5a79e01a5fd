/*
 * Runs a food item from its idle motion to being eaten. Start sets up endless spin and bob tweens
 * and looks up the calories, Update switches those tweens by distance when nothing is drawn, and
 * Collision shrinks the item away and destroys it.
 */
#include "game/gameplay/food.h"

#include "engine/physics/collider.h"
#include "engine/render/particles.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "game/core/headless.h"
#include "game/core/settings.h"
#include "game/gameplay/player.h"

using engine::Ease;
using engine::LoopType;
using engine::Tweens;
using engine::Vector3;

// On false, value is left untouched: for Money, and for every type when there are no settings.
bool Food::CaloriesOf(EatType type, float& value) {
    const HC::Core::Settings* s = HC::Core::Settings::GetSettings();
    if (!s) return false;
    switch (type) {
        case EatType::Burger:
            value = s->burgerCalories;
            return true;
        case EatType::Free:
            value = s->freeCalories;
            return true;
        case EatType::Chiken:
            value = s->chikenCalories;
            return true;
        case EatType::Cola:
            value = s->colaCalories;
            return true;
        case EatType::Donut:
            value = s->donutCalories;
            return true;
        case EatType::Muffin:
            value = s->muffinCalories;
            return true;
        case EatType::Money:
            return false;
    }
    return false;
}

void Food::Start() {
    engine::Transform* t = transform();
    // Incremental loops add another half turn every 2 seconds, so the spin goes on without
    // snapping back.
    if (!isStatic)
        Tweens::Rotate(t, t->eulerAngles() + Vector3(0, 180, 0), 2.0f,
                       engine::RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    // From a height of 1 it swings between 1 and 1.3, half a second each way.
    Tweens::MoveY(t, t->position().y + 0.3f, 0.5f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    // A coin keeps the value it was given: it pays money, not calories.
    CaloriesOf(eatType, calories);
}

void Food::Update() {
    if (!HC::Core::NothingDraws()) return;
    const Player* runner = Player::user;
    // Compares squares to spare the root: nearer than 30 units means below 900.
    const bool near =
        runner && (runner->transform()->position() - transform()->position()).sqrMagnitude() <
                      kStirDistance * kStirDistance;
    // The tweens are touched only on a change. stirred_ starts true, so distant food is switched
    // off at its first Update.
    if (near == stirred_) return;
    stirred_ = near;
    Tweens::SetObserved(transform(), near);
}

void Food::Collision(Unit* unit, float valueChange) {
    Item::Collision(unit, valueChange);
    // Off at once, so the food cannot be touched again while it shrinks.
    if (myCollider) myCollider->SetEnabled(false);
    engine::Haptics::Light();
    if (eatFx) {
        // Detached in place, because the burst plays for longer than the 0.05 seconds the food has
        // left.
        eatFx->transform()->SetParent(nullptr, true);
        eatFx->Play();
        engine::Destroy(eatFx->gameObject(), 2.0f);
        eatFx = nullptr;
    }
    // The food may be gone before the shrink ends, so the callback holds a Ref and checks it.
    engine::Ref<engine::GameObject> self(gameObject());
    Tweens::Scale(transform(), 0.0f, 0.05f).SetEase(Ease::Linear).OnComplete([self] {
        if (engine::GameObject* go = self.get()) engine::Destroy(go);
    });
}

const char* EatTypeName(Food::EatType type) {
    switch (type) {
        case Food::EatType::Burger:
            return "Burger";
        case Food::EatType::Free:
            return "Free";
        case Food::EatType::Chiken:
            return "Chiken";
        case Food::EatType::Cola:
            return "Cola";
        case Food::EatType::Donut:
            return "Donut";
        case Food::EatType::Muffin:
            return "Muffin";
        case Food::EatType::Money:
            return "Money";
    }
    return "Burger";
}

/*
 * Animates a key and hands it to the key row when the player touches it. Start launches endless
 * tweens on the key and its glow, which OnDestroy has to kill, and Interact plays the burst, hides
 * the key and starts its flight in the UI.
 */
#include "game/gameplay/key.h"

#include "engine/render/particles.h"
#include "engine/tween/tweens.h"
#include "game/core/audio_handler.h"
#include "game/ui/ui_keys.h"
#include "game/ui/ui_manager.h"

using engine::Ease;
using engine::LoopType;
using engine::Tweens;
using engine::Vector3;

void Key::Start() {
    engine::Transform* t = transform();
    Tweens::LocalRotate(t, Vector3(0, 180, 0), 2.0f, engine::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // Relative to where the key was placed: it rises 0.2 units and returns, 1.5 seconds each way.
    Tweens::LocalMove(t, Vector3(0, 0.2f, 0), 1.5f)
        .SetRelative()
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    if (keySfx)
        Tweens::Scale(keySfx, 1.1f, 0.4f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void Key::OnDestroy() {
    Tweens::Kill(transform());
    // The glow is a tween target of its own, so killing the key's tweens does not reach it.
    if (keySfx) Tweens::Kill(keySfx);
}

bool Key::Interact(Player* /*player*/) {
    if (pickupSfx) {
        // Detached before the key is deactivated, since a child of an inactive object would not
        // play.
        pickupSfx->transform()->SetParent(nullptr, true);
        pickupSfx->Play();
        engine::Destroy(pickupSfx->gameObject(), 2.0f);
        pickupSfx = nullptr;
    }
    gameObject()->SetActive(false);
    // The key flies from the track into the next empty slot of the key row,
    // which keeps it (and stores it at the next save).
    if (UIKeys* keys = UIManager::GetModule<UIKeys>()) {
        keys->temporalKeys += 1;
        keys->FlyKey(transform()->position());
    }
    if (HC::Core::AudioHandler* audio = HC::Core::AudioHandler::instance)
        audio->PlayClip("key_pickUp");
    return true;
}

// Only the Player overload collects the key.
bool Key::Interact(IUnit* /*iUnit*/) {
    return false;
}

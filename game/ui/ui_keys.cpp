/*
 * Keeps the count of collected keys and draws it as slots scaled between zero and full size. Awake
 * loads the saved count and writes it back when the user's save event fires. UpdateKeys compares
 * the count with lastCollectedKeys, so that it reveals just the slots gained since the last
 * update. FlyKey counts a key at once and fills its slot by a flight, while AcceptTemporalKey adds
 * the pending keys and leaves the slots to a later UpdateKeys.
 */
#include "game/ui/ui_keys.h"

#include <climits>

#include "engine/core/saturate.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/core/audio_handler.h"
#include "game/core/user.h"
#include "game/ui/ui_effects.h"

using engine::Tweens;
using engine::Vector3;

void UIKeys::Awake() {
    if (auto* user = HC::Core::User::instance) {
        engine::Ref<UIKeys> self(this);
        user->onApplicationSaved += [self] {
            if (UIKeys* k = self.get()) engine::PlayerPrefs::SetInt(kKeysKey, k->collectedKeys);
        };
    }
    collectedKeys = engine::PlayerPrefs::GetInt(kKeysKey, 0, 0, INT_MAX);
}

void UIKeys::Show() {
    UIScreen::Show();
    engine::Ref<UIKeys> self(this);
    Tweens::DelayedCall(
        0.3f,
        [self] {
            if (UIKeys* k = self.get()) k->UpdateKeys(true);
        },
        false);
}

// Null for an index past the icons, which callers must expect: collectedKeys is not capped at
// kSlots.
engine::Image* UIKeys::Slot(int index) const {
    if (index < 0 || index >= static_cast<int>(unlockedKeysIcons.size())) return nullptr;
    return unlockedKeysIcons[index];
}

void UIKeys::RevealSlot(int index) {
    engine::Image* slot = Slot(index);
    if (!slot) return;
    Tweens::Scale(slot->transform(), 1.0f, 0.2f);
    if (addKeySfx) {
        engine::GameObject* fx = engine::Instantiate(*addKeySfx, slot->transform());
        fx->SetActive(true);
    }
    if (auto* audio = HC::Core::AudioHandler::instance) audio->PlayClip("key_UIReveal");
}

void UIKeys::UpdateKeys(bool sfx) {
    // With 1 key collected, slots 1 and 2 are emptied; with 3 or more, none is.
    if (collectedKeys <= kSlots - 1)
        for (int i = collectedKeys; i < kSlots; ++i)
            if (engine::Image* slot = Slot(i)) slot->transform()->SetLocalScale(Vector3::zero());
    // Going from 1 shown to 3 collected reveals slots 1 and 2 after 0.45 and 0.6 seconds, one
    // after the other.
    for (int i = lastCollectedKeys; i < collectedKeys; ++i) {
        engine::Image* slot = Slot(i);
        if (!slot) continue;
        if (sfx) {
            engine::Ref<UIKeys> self(this);
            Tweens::DelayedCall(
                static_cast<float>(i) * 0.15f + 0.3f,
                [self, i] {
                    if (UIKeys* k = self.get()) k->RevealSlot(i);
                },
                true);
        } else {
            slot->transform()->SetLocalScale(Vector3::one());
        }
    }
    // Set before the delayed reveals have run, so a second call meanwhile does not schedule them
    // again.
    lastCollectedKeys = collectedKeys;
}

void UIKeys::AcceptTemporalKey() {
    // A sum beyond the int range stops at its limit instead of wrapping. Clearing temporalKeys
    // afterwards makes a repeated call add nothing.
    collectedKeys = engine::SaturatingAdd(collectedKeys, temporalKeys);
    temporalKeys = 0;
}

void UIKeys::FlyKey(Vector3 worldKeyPoint) {
    // Taken before the count goes up: with 1 key collected, the new one belongs in slot 1, the
    // second.
    engine::Image* slot = Slot(collectedKeys);
    collectedKeys = engine::SaturatingAdd(collectedKeys, 1);
    // The flight fills the slot itself; a later update must not reveal it again.
    lastCollectedKeys = collectedKeys;
    UIEffects* effects = UIEffects::instance;
    engine::Camera* camera = engine::Camera::main();
    if (!slot || !effects) return;
    const Vector3 screen = camera ? camera->WorldToScreenPoint(worldKeyPoint) : worldKeyPoint;
    effects->FlyObject(slot->rectTransform(), 1.0f, keySprite,
                       effects->ScreenToFlightSpace({screen.x, screen.y}), 720.0f);
    engine::Ref<engine::Image> ref(slot);
    Tweens::DelayedCall(
        0.975f,
        [ref] {
            engine::Image* s = ref.get();
            if (!s) return;
            // UpdateKeys left an unfilled slot at zero scale, so it has to grow here to show the
            // key that arrived.
            Tweens::Scale(s->transform(), 1.0f, 0.1f);
            if (engine::Transform* parent = s->transform()->parent())
                Tweens::PunchScale(parent, Vector3{0.4f, 0.4f, 0.4f}, 1.0f, 2, 1.0f);
        },
        false);
}

engine::GameObject* UIKeys::SpawnKey(engine::Transform* spawnPoint) {
    if (!keyTemplate || !spawnPoint) return nullptr;
    engine::GameObject* key = engine::Instantiate(*keyTemplate);
    // Placed while the copy is still inactive, so it does not appear at the template's own
    // position first.
    key->transform().SetPositionAndRotation(spawnPoint->position(), spawnPoint->rotation());
    key->SetActive(true);
    return key;
}

bool UIKeys::RequestKey(int) const {
    return false;
}

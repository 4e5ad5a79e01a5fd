#pragma once
// The three chest keys: slots that fill as keys are collected, a key that
// flies from the track to its slot, and the count kept under "Keys".

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_sprite.h"

class UIKeys : public UIScreen {
  public:
    static constexpr const char* kKeysKey = "Keys";
    static constexpr int kSlots = 3;

    // The three key slots, in order.
    std::vector<engine::Image*> unlockedKeysIcons;
    UISprite keySprite;
    // A key object placed in the world by SpawnKey (an inactive template).
    engine::GameObject* keyTemplate = nullptr;
    // Created over a slot when a key is revealed in it (an inactive template).
    engine::GameObject* addKeySfx = nullptr;
    int collectedKeys = 0;
    // Keys picked up in this run and not yet added.
    int temporalKeys = 0;
    // Slots already shown as filled.
    int lastCollectedKeys = 0;

    void Awake() override;
    void Start() override { UpdateKeys(false); }
    void Show() override;

    void UpdateKeys(bool sfx);
    void AcceptTemporalKey();
    void FlyKey(engine::Vector3 worldKeyPoint);
    engine::GameObject* SpawnKey(engine::Transform* spawnPoint);
    bool RequestKey(int level) const;

  private:
    engine::Image* Slot(int index) const;
    void RevealSlot(int index);
};

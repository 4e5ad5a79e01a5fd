#pragma once
// One chest of the chest room: a 3-D chest on the room's stage that spins in,
// bobs while it waits and, tapped, opens its lid in a burst, shrinks away
// and leaves what it held (money or the best treasure) on the screen.

#include "engine/tween/curve.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/ui/ui_sprite.h"

namespace engine {
class ParticleSystem;
}
class UIChestRoom;

class UIChest : public engine::Component {
  public:
    ChestTreasure chestTreasure;
    engine::ParticleSystem* openEffect = nullptr;
    // The 3-D chest that spins and scales, and its lid's hinge.
    engine::Transform* chestPivot = nullptr;
    engine::Transform* lid = nullptr;
    UIChestRoom* chestRoom = nullptr;
    bool isDone = false;
    engine::AnimationCurve spinCurve;
    // What the chest held, over the chest on the screen.
    engine::CanvasGroup* itemUI = nullptr;
    engine::Image* goldIcon = nullptr;
    engine::Text* goldText = nullptr;

    void ShowChest(float delay);
    void ResetChest();
    void FillTreasure(const UISprite& itemIcon, float count);
    // A tap on the chest; nothing while the room is not ready, out of keys,
    // or the chest is open.
    void OpenChest();
    void HideChest();

  private:
    void Idle();
    void OpenLid();
};

#pragma once
// The chest room, opened after a finish once the stored keys reach three
// (which it spends on entering): nine chests on a 3-D stage and three keys.
// Each tap on a chest spends a key and opens it: most hold money, and one may
// hold the best treasure, a tool skin drawn when the room opens; the odds of
// finding it grow with each set of keys, and the last key of the first set
// finds it on the early levels. When the keys are spent, a rewarded video
// gives three more (at most twice), or the player leaves.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/user_data.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/meta/rewards/ui_chest.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_sprite.h"

class RewardStage;
class UISkinInfo;
class UIPerfectButton;
namespace engine {
class ParticleSystem;
}

class UIChestRoom : public UIScreen {
  public:
    static constexpr const char* kPlacement = "chest_room";
    static constexpr int kChests = 9;
    static constexpr int kKeys = 3;

    ICurrency* currencyInterface = nullptr;
    engine::CanvasGroup* chestRoomGroup = nullptr;
    engine::CanvasGroup* choseChestGroup = nullptr;
    engine::Text* noThanksText = nullptr;
    engine::RectTransform* chestsGrid = nullptr;
    // The three key icons; the first child of each is the filled key.
    std::vector<engine::RectTransform*> keysIcons;
    engine::Image* bestTreasureIcon = nullptr;
    engine::Image* bestRubies = nullptr;
    UIPerfectButton* GetKeyAD = nullptr;
    engine::CanvasGroup* treasurePopupGroup = nullptr;
    engine::RectTransform* treasurePopup = nullptr;
    engine::Image* treasurePopupIcon = nullptr;
    engine::ParticleSystem* popupRays = nullptr;
    std::vector<ChestTreasure> chestTreasures;
    // Per set of keys: the chance in percent of the best treasure.
    std::vector<int> bestOdds{11, 51, 100};
    int lastKeyBelowLevel = 5;
    int videoKeySets = 2;
    // Makes chest i (its tap area under chestsGrid and its 3-D model on the stage).
    std::function<UIChest*(UIChestRoom&, int)> chestTemplate;
    UISprite moneyIcon;
    RewardStage* stage = nullptr;

    bool ready = false;
    int attempt = 0;
    int collectedKeys = 0;
    bool bestRewardDone = false;
    std::vector<UIChest*> chests;
    UISkinInfo* bestTreasure = nullptr;
    // Raised once the room has closed.
    std::function<void()> onChestRoomClose;

    // Rooms opened, and best treasures found, in this process.
    static inline int roomsTotal = 0;
    static inline int bestTotal = 0;

    // Fills the treasures and odds from the tables and makes the nine chests.
    void InitializeChestRoom(const PrizeTables::ChestRoom& table);
    void Reset() override;
    // True when the stored keys open a room now.
    static bool KeysReady(int needed = kKeys);
    // Spends the stored keys and opens the room.
    void OpenChestRoom();
    void GiveTreasure(UIChest* chest, float delay);
    void ShowOptions();
    void AddKeys_Watch();
    void AddKeys_Callback(bool success);
    void CloseChestRoom();
    void ClosePopup();
    bool isOpen() const { return open_; }
    // The best treasure's chance for the next chest, in percent.
    int BestChance(int level) const;

  private:
    void SpendStoredKeys();
    void RevealKeys(float delay);
    bool open_ = false;
    bool videoPending_ = false;
    unsigned noThanksSerial_ = 0;
    int moneysPlace_ = -1;
};

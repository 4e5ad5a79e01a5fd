#pragma once
// The lucky box: a 3-D box pulses with a prompt to tap it; a tap shakes it, a
// flash covers the screen, and a reel of prize pictures scrolls by and stops
// on a prize drawn in advance by weight. The prize is shown with its name,
// its description or its amount, coloured rays and a claim control; claiming
// gives exactly what is shown: money, gems, keys, a shop skin ("Mystery
// Skin") or a tool skin ("Gear Skin"). Skin prizes with nothing left to give
// stay out of the draw, and a draw with no entries does not open.

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/curve.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_sprite.h"

class RewardStage;

class UIRoulette : public UIScreen {
  public:
    enum class RouletteWindow : int { Ready = 0, LuckyBox = 1, Roulette = 2, Treasure = 3 };
    // One slot of the reel: this many units of its height.
    static constexpr float kPitch = 140.0f;

    struct Treasure : RouletteTreasure {
        UISprite icon;
        UISprite backgroundImage;
    };

    RouletteWindow window = RouletteWindow::Ready;
    std::vector<Treasure> treasures;
    // The reel's slot frames from top to bottom; each frame's first child
    // image shows a prize. Slot 1 becomes the winning slot.
    std::vector<engine::RectTransform*> slots;
    // 0 the prize block, 1 the name block, 2 the description block, 3 the claim control.
    engine::RectTransform* treasureElements[4] = {};
    engine::RectTransform* Roulette = nullptr;
    engine::CanvasGroup* Wheel = nullptr;
    engine::Image* treasureIcon = nullptr;
    engine::Image* treasureBackground = nullptr;
    engine::CanvasGroup* treasureFrame = nullptr;
    engine::Image* treasureEffect = nullptr;
    engine::GameObject* rouleteGroup = nullptr;
    engine::GameObject* luckyBoxGroup = nullptr;
    engine::Transform* luckyBox3D = nullptr;
    engine::Image* flash = nullptr;
    engine::RectTransform* tapToOpen = nullptr;
    engine::Button* tapButton = nullptr;
    engine::Text* tapText = nullptr;
    // The prize's name, description, and its amount with the mark of its kind
    // (money, gems, keys).
    engine::Text* nameText = nullptr;
    engine::Text* descriptionText = nullptr;
    engine::RectTransform* amountGroup = nullptr;
    engine::Text* amountText = nullptr;
    engine::Image* amountIcons[3] = {};
    engine::AnimationCurve spinCurve;
    std::string bannedTreasures;
    // Raised with the prize's name when it is claimed.
    std::function<void(const std::string&)> onDrop;
    // Raised once the roulette has closed.
    std::function<void()> onClose;
    RewardStage* stage = nullptr;
    float spinTime = 4.5f;
    float spinElements = 30.0f;

    float lastSpin = 0.0f;
    int lastItem = 0;
    int treasureWin = -1;
    int treasureValue = 0;
    std::vector<int> treasuresForLoot;
    // Slots recycled in the current spin (for tests).
    int recycled = 0;
    // Prizes claimed in this process.
    static inline int claimsTotal = 0;

    void Configure(const PrizeTables::Roulette& table);
    std::vector<int> DrawList() const;
    bool CanOpen() const { return !DrawList().empty(); }
    // Shows the box with the draw made; false when there is nothing to draw.
    bool Open();
    void FixedUpdate() override { ElementsMovement(); }

    void Initialize();
    void SetRandom();
    void Spin(float spinTime, float spinElements);
    void SpinRoulete(float spinTime, float spinElements);
    void ElementsMovement();
    void ShowTreasure();
    // The claim control: gives the prize and closes.
    void GiveTreasure();
    void ActivateWindow();
    bool isOpen() const { return open_; }
    bool claimable() const { return claimable_; }

  private:
    void Credit(const Treasure& prize, int amount);
    void Close();
    engine::Vector2 SlotPosition(int index) const;
    std::vector<engine::Vector2> restPositions_;
    bool open_ = false;
    bool spun_ = false;
    bool claimable_ = false;
};

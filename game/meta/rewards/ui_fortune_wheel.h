#pragma once
// The fortune wheel: a prize wheel that grows in and spins to a prize drawn
// by weight before the spin, stopping inside that prize's sector while the
// pointer flicks at every peg and light haptic ticks follow the turn. The
// prize panel then shows the prize, and the prize is given: money and gems
// to the wallet, a skin prize unlocks a locked shop skin ("Character") or a
// locked tool skin ("Board"). One more spin can follow for a rewarded video;
// after the second spin the wheel closes. Skin prizes with nothing left to
// unlock stay out of the draw, and a draw with no entries does not open.

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/curve.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_sprite.h"

class UIPerfectButton;

class UIFortuneWheel : public UIScreen {
  public:
    static constexpr const char* kPlacement = "fortune_wheel";
    // Within this many degrees of the pointer a peg kicks it.
    static constexpr float kPegReach = 4.0f;

    struct Treasure : WheelTreasure {
        UISprite icon;
        UISprite treasureBackground;
    };

    std::vector<Treasure> treasures;
    engine::CanvasGroup* fortuneWheelGroup = nullptr;
    engine::RectTransform* wheelRect = nullptr;
    engine::RectTransform* wheelText = nullptr;
    engine::RectTransform* wheel = nullptr;
    engine::RectTransform* rays = nullptr;
    engine::RectTransform* arrow = nullptr;
    // The pegs on the wheel's rim, in the wheel's own angles (degrees).
    std::vector<float> arrowTargets;
    UIPerfectButton* spinButton = nullptr;
    UIPerfectButton* freeSpinButton = nullptr;
    engine::AnimationCurve spinWheelCurve;
    engine::Text* noThanksButton = nullptr;
    int spinsCount = 5;
    float spinDuration = 4.5f;
    engine::CanvasGroup* treasureGroup = nullptr;
    engine::RectTransform* treasureRect = nullptr;
    engine::RectTransform* treasureRays = nullptr;
    engine::RectTransform* treasureInfo = nullptr;
    std::string banned;
    engine::Image* treasureIcon = nullptr;
    engine::Image* treasureBackground = nullptr;
    engine::Text* treasureText = nullptr;
    // The money and gem marks beside the prize's amount.
    engine::Image* treasureMoneyIcon = nullptr;
    engine::Image* treasureGemIcon = nullptr;
    int spinsComplete = 0;
    float rotationDamp = 0.0f;
    // Raised once the wheel has closed.
    std::function<void()> onClose;

    // What the last spin drew and where it stopped (for the built-in player and tests).
    int lastPrize = -1;
    float lastAngle = 0.0f;
    // Spins made in this process.
    static inline int spinsTotal = 0;

    void Awake() override;
    void Update() override;

    // Fills the prizes and the spin from the tables.
    void Configure(const PrizeTables::Wheel& table);
    // The entries a spin draws from now, banned names and skin prizes with
    // nothing to give left out.
    std::vector<int> DrawList() const;
    bool CanOpen() const { return !DrawList().empty(); }

    // Opens with the free spin control; nothing turns yet.
    bool OpenWheelNotInstant();
    // Opens and spins by itself after 0.7 s; spins at once when open.
    bool OpenWheel();
    void SpinWheel();
    // The spin control after the first spin: a rewarded video, then a spin.
    void SpinForVideo();
    void GiveTreasure(int prize);
    void CloseTreasure();
    void CloseWheel();
    bool isOpen() const { return open_; }
    bool spinning() const { return spinTime_ > 0.0f; }

  private:
    void ShowGroup();
    void CreditTreasure(const Treasure& prize);
    void PlaceAmountMark();
    void StepHaptics(float dt, float z);
    void StepArrow(float dt, float z);

    bool open_ = false;
    bool videoPending_ = false;
    float spinTime_ = 0.0f;
    float hapticLast_ = 0.0f;
    float arrowCurrent_ = 0.0f;
    float arrowTarget_ = 0.0f;
    float lastZ_ = 0.0f;
    float amountFontSize_ = 110.0f;
};

#pragma once
// The lottery: a transparent drum turning on its stage with balls tumbling
// inside it (rigid bodies against the drum's inner wall), each ball dressed
// as a shop skin still to be won and named after it. A rewarded video draws
// a ball: the drum shakes, bursts apart in slow motion, the other balls fly
// away, the drawn ball comes to the front and its skin is unlocked in the
// shop. The game's time runs at its own pace again once the lottery closes.
// Without a video the player declines with a text that becomes usable after
// a few seconds. With no skin left to win the lottery does not open.

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/curve.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/rewards/reward_shop.h"
#include "game/ui/ui_screen.h"

class RewardStage;
class UIPerfectButton;
namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine

class UILottery : public UIScreen {
  public:
    static constexpr const char* kPlacement = "lottery";
    static constexpr float kSlowMotion = 0.15f;

    engine::AnimationCurve SlowmotionCurve;
    engine::CanvasGroup* group = nullptr;
    // The drum's body, turned in physics steps.
    engine::Rigidbody* sphere = nullptr;
    engine::Image* foreground = nullptr;
    engine::GameObject* lottery = nullptr;
    engine::Transform* lotteryGraphic = nullptr;
    std::vector<engine::Transform*> lotteryParts;
    engine::GameObject* lotteryPartsGroup = nullptr;
    engine::GameObject* lotteryStatic = nullptr;
    engine::ParticleSystem* fx = nullptr;
    engine::ParticleSystem* openFx = nullptr;
    engine::ParticleSystem* boomFX = nullptr;
    engine::CanvasGroup* buttonCanvas = nullptr;
    UIPerfectButton* adButton = nullptr;
    engine::Text* noThanks = nullptr;
    engine::Text* prizeText = nullptr;
    std::vector<engine::Rigidbody*> balls;
    engine::Rigidbody* rolledBall = nullptr;
    std::vector<engine::Vector3> partsPositions;
    std::vector<engine::Vector3> partsRotations;
    engine::Rigidbody* treasureBall = nullptr;
    std::vector<engine::Vector3> spawnPositions;
    int ballCount = 6;
    std::vector<std::string> bans;
    // Dresses ball i as a skin (set by the screen's builder).
    std::function<void(engine::Rigidbody& ball, const RewardShop::Skin& skin)> dressBall;
    RewardStage* stage = nullptr;
    std::function<void()> onLotteryClose;
    // Degrees the drum turns each second.
    float turnSpeed = 360.0f;
    // The skin the last draw gave.
    std::string lastPrize;
    static inline int drawsTotal = 0;

    // The balls to come: locked skins outside the bans.
    std::vector<RewardShop::Skin> Candidates() const;
    bool CanOpen() const { return !Candidates().empty(); }
    // Shows the drum; false (and onLotteryClose at once) with nothing to win.
    bool RunLottery();
    void FixedUpdate() override;
    void WatchAD();
    void GiveBall(bool success);
    void ShakeLottery();
    void GetTreasure();
    void Close();
    void FadeLottery(bool show);
    // Places the balls in the drum, dressed as `count` of the candidates.
    void FillBalls(int count);
    bool isOpen() const { return open_; }
    bool drawing() const { return drawing_; }

  private:
    void RestoreTime();
    bool open_ = false;
    bool drawing_ = false;
    bool turning_ = false;
    float timeScaleBefore_ = 1.0f;
    float drumAngle_ = 0.0f;
};

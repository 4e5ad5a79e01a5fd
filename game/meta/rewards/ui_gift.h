#pragma once
// A gift: a 3-D gift box spins and hops on its stage with a preview of what it
// holds; a rewarded video opens it (the lid flies off, the box folds away and
// the content comes out); declining, or a video that fails, closes it with
// nothing given. UIGift holds money (an amount drawn from the prize tables);
// UIExposedGift holds a tool skin shown in advance as a 3-D model of the tool
// in that skin, never one of the excluded skins, and is not offered when
// only excluded skins are left.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/user_data.h"
#include "game/ui/ui_screen.h"

class RewardStage;
class UIPerfectButton;
class UISkinInfo;
namespace engine {
class ParticleSystem;
}

class UIGift : public UIScreen {
  public:
    ICurrency* currencyInterface = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Text* header = nullptr;
    engine::CanvasGroup* buttonCanvas = nullptr;
    UIPerfectButton* adButton = nullptr;
    engine::Text* noThanks = nullptr;
    // The 3-D box on the stage, its lid and the parts that fold away.
    engine::Transform* gift = nullptr;
    engine::Transform* giftLid = nullptr;
    std::vector<engine::Transform*> boxParts;
    engine::ParticleSystem* openGiftFX = nullptr;
    engine::ParticleSystem* itemFX = nullptr;
    engine::CanvasGroup* treasureCanvas = nullptr;
    engine::Image* treasureIcon = nullptr;
    engine::Image* RubiesIcon = nullptr;
    engine::CanvasGroup* rubiesCountGroup = nullptr;
    engine::RectTransform* rays = nullptr;
    engine::Text* rubiesText = nullptr;
    engine::Text* treasureNameText = nullptr;
    engine::CanvasGroup* treasureTextCanvas = nullptr;
    bool treasurePreview = true;
    engine::Transform* treasurePreviewHolder = nullptr;
    UISkinInfo* bestTreasure = nullptr;
    int moneysCount = 0;
    float showDelay = 0.9f;
    engine::GameObject* temporalTreasurePreview = nullptr;
    RewardStage* stage = nullptr;
    // Raised once the gift has closed.
    std::function<void()> onGiftClose;
    // Gifts opened in this process.
    static inline int openedTotal = 0;

    // What enabling the gift does: shows it when there is something to give,
    // else raises onGiftClose at once. True when shown.
    bool Open();
    virtual bool IsAvailable() { return true; }
    virtual std::string GetScreenName() { return {}; }
    void InitializeGift(const std::string& headerText, UISkinInfo* giftSkin);
    virtual void TreasureLogic();
    void WatchAD();
    void OpenGift(bool success);
    virtual void OpenGiftTreasure();
    void Hide() override;
    void Reset() override;
    bool opening() const { return opening_; }

  protected:
    void RevealContent();
    void SpinPreview();
    void ShowPreview();
    bool opening_ = false;

  private:
    bool open_ = false;
};

class UIExposedGift : public UIGift {
  public:
    bool opened = false;

    bool IsAvailable() override;
    void TreasureLogic() override;
    void OpenGiftTreasure() override;
    void Hide() override;
    void Reset() override;
};

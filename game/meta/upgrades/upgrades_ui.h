#pragma once
// The upgrades screen: three upgrades, each raised a level at a time with
// money, up to its cap; one or two of them, drawn each time the screen is
// made, are offered for a rewarded video instead. Levels are stored under
// "<name> grade".

#include <array>
#include <vector>

#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/user_data.h"
#include "game/meta/upgrades/upgrade.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "game/ui/ui_screen.h"

struct UIUpgradeSlot {
    engine::RectTransform* notifications = nullptr;
    UIPerfectButton* perfectButton = nullptr;
    engine::RectTransform* normalGroup = nullptr;
    engine::RectTransform* adGroup = nullptr;
    engine::Text* upgradeValue = nullptr;
    engine::Text* levelText = nullptr;
    // What the upgrade gives now.
    engine::Text* effectText = nullptr;
};

class UpgradesUI : public UIScreen {
  public:
    static constexpr int kUpgrades = 3;

    std::vector<Upgrade> upgrades;
    ICurrency* currencyInterface = nullptr;
    std::vector<UIUpgradeSlot> slots;
    std::vector<int> randomVideoUpgrades;
    engine::Event<Upgrade&, int, bool> onUpgradePurchase;
    float runButtonDelay = 0.0f;
    std::array<engine::Tween, kUpgrades> runButtonDelayTween{};
    int WatchADUpgradeIndex = -1;

    void Awake() override;
    void Start() override;

    void UpdateUpgradesAvailability();
    void UpdateUpgradeAvailability(int i);
    bool isUpgradeAvailable(int upgradeIndex) const;
    float GetUpgradePrice(int upgradeIndex) const;
    int GetAvailableUpgradesCount() const;
    void AddRandomVideoUpgrade();
    virtual void PurchaseUpgrade(int i);
    void GetUpgradeAD(int upgradeIndex);
    virtual void GetUpgradeADCallback(bool success);

    bool OfferedForVideo(int i) const;
    // The stored levels, as another screen (or the hub) may need them.
    static int StoredLevel(const Upgrade& upgrade);

  private:
    void Store(int i);
    int Balance() const;
    bool Valid(int i) const { return i >= 0 && i < static_cast<int>(upgrades.size()); }
};

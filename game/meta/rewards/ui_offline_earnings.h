#pragma once
// Pays the player for the time the game was closed or in the background:
// the plain amount, or that amount times the video factor after a rewarded
// video. The label of the video option shows exactly what it pays. The
// chosen amount flies into the currency display.

#include <functional>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/user_data.h"
#include "game/ui/ui_screen.h"

class UIFlyCoin;
class UIPerfectButton;

class UIOfflineEarnings : public UIScreen {
  public:
    static constexpr const char* kPlacement = "offline_earnings";

    ICurrency* currencyInterface = nullptr;
    engine::Text* earningsText = nullptr;
    engine::Text* earningsForVideoText = nullptr;
    engine::RectTransform* rays = nullptr;
    UIFlyCoin* flyCoin = nullptr;
    UIPerfectButton* videoButton = nullptr;
    int offlineEaringsCoins = 0;
    // The money per minute away; the offline upgrade's rate where there is one.
    static inline std::function<float()> ratePerMinute;
    // Money paid for time away in this process.
    static inline long long paidTotal = 0;

    // Offers the money for the time since the stored stamp, when it is more
    // than the least worth showing. True when the offer is made.
    bool Initialize();
    void OfflineEarnings(int coins);
    // The video option: a rewarded video, then Give(true); a video that fails
    // or is closed early leaves the offer as it is.
    void WatchAD();
    void Give(bool video);
    // The stamp of now, as the hub's save stores it.
    static void StoreLeavingTime();
    bool offerOpen() const { return offerOpen_; }

  private:
    bool offerOpen_ = false;
};

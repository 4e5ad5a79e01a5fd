#pragma once
// The rate-us screen: asks for a star rating once the player has won two
// levels in this launch (then again after three day marks, at most three
// prompts), and sends five-star raters to the store page. Keeps
// "RateUs_DaysPassed", "RateUs_TimeStamp" and "RateUs_Attempts".

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_screen.h"

class UIRateUs : public UIScreen {
  public:
    static constexpr const char* kDaysPassedKey = "RateUs_DaysPassed";
    static constexpr const char* kTimeStampKey = "RateUs_TimeStamp";
    static constexpr const char* kAttemptsKey = "RateUs_Attempts";
    static constexpr float kDaySeconds = 86400.0f;

    engine::Button* rateUsButton = nullptr;
    // The five stars, in order.
    std::vector<engine::RectTransform*> stars;
    int daysPassed = 0;
    // The last day mark, seconds since 1970 as decimal text.
    std::string timestamp;
    int rating = 0;
    int totalCount = 0;
    float lastRateUsTime = 0.0f;
    std::function<void()> saveCallback;
    std::function<void()> loadCallback;

    void Awake() override { InitializeRateUs(); }
    void InitializeRateUs();
    bool RateUsAvaialble() const;
    void Show() override;
    void Hide() override;
    void SetStar(int index);
    void RateUs();
    void CountAttempt();
    bool ShowIOSRateUs() const { return false; }
    // Shown over the finish, the prompt is answered before the restart.
    bool holdsDone() const override { return true; }

  private:
    void Save() const;
};

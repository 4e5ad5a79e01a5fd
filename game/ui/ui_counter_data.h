#pragma once
// One authored countdown timer of the counters screen.

#include <string>

#include "engine/ui/ui_event.h"
#include "game/ui/ui_sprite.h"

class UICounter;

enum class CountType : int { realtime = 0, timestamp = 1, manual = 2 };

struct CounterData {
    bool timerActivated = false;
    // The timer's key; never contains "+" or "/" (they separate the stored entries).
    std::string timerName;
    UISprite timerIcon;
    UISprite timerBackground;
    CountType timerCountType = CountType::realtime;
    // Seconds, or steps for a manual timer.
    float timeTotal = 0.0f;
    float timeEstimated = 0.0f;
    // The stamp read back from storage.
    std::string timeStamp;
    engine::UIEvent<float> onTimerTick;
    engine::UIEvent<> onTimerComplete;
    UICounter* _UITimer = nullptr;
};

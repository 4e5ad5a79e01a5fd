#pragma once
// Progress towards the next skin: the skin's icon, a fill and a percentage.
// Each step adds a fraction (0.2 by default, so five steps make a skin); the
// fill animates with a ticking sound and haptics, the value is stored, and
// when it reaches 1 the screen reports the skin as earned. The caller picks
// the skin and decides what earning it means (and starts the progress again).

#include <optional>

#include "engine/core/event.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/gameplay/interfaces.h"
#include "game/ui/ui_screen.h"

class UISkinProgress : public UIScreen {
  public:
    static constexpr const char* kKey = "UISkinProgress";

    engine::Image* itemIcon = nullptr;
    engine::Image* itemFill = nullptr;
    engine::Slider* itemSliderFill = nullptr;
    engine::Text* itemProgress = nullptr;
    float progressValue = 0.2f;
    float itemProgressValue = 0.0f;
    HC::Core::ISkin* currentSkin = nullptr;
    engine::Event<HC::Core::ISkin*> onProgressComplete;

    // No start: the stored progress. No step: the step set before.
    void InitializeProgress(std::optional<float> startProgress,
                            std::optional<float> progressPerMove, HC::Core::ISkin* skin,
                            float skinScale);
    // Adds one step, shown over `time` seconds (or at `time` per second).
    void ProgressNext(float time, bool speedBased);

    // "40%".
    static std::string PercentText(float value);

  private:
    void ShowPercent(float value);
    void CheckComplete();
    // A fill reports the skin once, however many animations reach the end
    // (a fill image and a bar, or steps in quick succession).
    bool reported_ = false;
};

#pragma once
// A row of progress points with an optional bar and percentage: completed
// points, a pulsing current point, optional icons under the points that turn
// into a "done" icon, and a bar that slides to the new fraction after a win.
// It keeps nothing: the caller passes the position in.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/ui_sprite.h"

class UIProgress : public engine::Component {
  public:
    struct ProgressPoint {
        engine::Image* progressPoint = nullptr;
        engine::Image* progressPointIcon = nullptr;
    };

    std::vector<ProgressPoint> points;
    UISprite currentSprite, completeSprite;
    UISprite completeIcon;
    float completeScale = 1.0f;
    bool currentPointFadeAnimation = true;
    engine::Slider* progressSlider = nullptr;
    engine::Text* progressText = nullptr;
    engine::Image* currentPoint = nullptr;
    int currentProgress = 0;
    int maxPoints = 0;

    float CurrentProgress() const;

    void Initialize(int progress, int totalPoints,
                    const std::optional<std::vector<UISprite>>& icons = std::nullopt);
    void ProgressToNext(bool withSlider);
    void Reset();
    void MoveProgress(float progress);

  private:
    void ShowPercent(float value);
};

// A point's frame: the point image's parent, shown or hidden and pulsed.
engine::Transform* FrameOf(engine::Image* point);
// Stops a point's tweens and those of its frame.
void StopPoint(engine::Image* point);

#pragma once
// The timing dial of the trampoline finish: an arrow swings across coloured
// zones until the player taps; the zone under the arrow is the tap result
// (0 red, 1 small yellow, 2 yellow, 3 small green, 4 green) that decides how
// far the figure flies and which landing zone pays.

#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
}

class UIRuningScaleBar : public engine::Component {
  public:
    engine::RectTransform* arrow = nullptr;
    // The swinging arrow.
    engine::RectTransform* pointToRotation = nullptr;
    // Degrees about z of the two ends of the swing.
    float maxAngle = 170.0f;
    float minAngle = 10.0f;
    int state = 0;
    bool startAwake = true;
    float minSpeedSlider = 0.0f;
    float maxSpeedSlider = 0.0f;
    // Per zone four angles: upper and lower bound on the side from 0 to 85
    // degrees, then upper and lower bound on the side above 85.
    std::vector<float> rangeRed;
    std::vector<float> rangeSmallYellow;
    std::vector<float> rangeYellow;
    std::vector<float> rangeSmallGreen;
    std::vector<float> rangeGreen;
    // The arrow's angle at the tap.
    float arrowStat = 0.0f;
    // Seconds of one swing, picked between _timeMin and _timeMax.
    float _currentTime = 1.0f;
    float _timeMin = 0.6f;
    float _timeMax = 1.2f;
    engine::Ease _ease = engine::Ease::InOutSine;
    bool isDown = false;
    engine::Sequence sequence;

    void Start() override;
    void Update() override { WaitingTap(); }
    void OnDestroy() override { sequence.Kill(); }

    void StartMoveSlider(float time, engine::Ease ease);
    void WaitingTap();
    void Stop();
    void SetTap();
    // The zone 0..4 whose open interval holds the angle, or -1.
    int ZoneAt(float angle) const;
    void RewardMessage(int /*state*/) {}
};

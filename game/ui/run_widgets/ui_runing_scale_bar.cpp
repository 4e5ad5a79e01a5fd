/*
 * Swings a needle between two angles and turns the place where a tap stops it into a zone number
 * for the finish. StartMoveSlider starts the swing, WaitingTap looks for the pointer, and Stop
 * reads the zone, ends the swing and hands the result on. isDown lets one tap count per swing.
 */
#include "game/ui/run_widgets/ui_runing_scale_bar.h"

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "game/core/settings.h"
#include "game/core/stage.h"
#include "game/gameplay/finish.h"
#include "game/ui/run_screens.h"
#include "game/ui/ui_manager.h"

using engine::Tweens;
using engine::Vector3;

namespace {
// The open interval lower < a < upper of one zone on one side of the dial.
bool InZone(const std::vector<float>& range, int upper, int lower, float a) {
    if (static_cast<int>(range.size()) <= upper || static_cast<int>(range.size()) <= lower)
        return false;
    return range[lower] < a && a < range[upper];
}
}  // namespace

void UIRuningScaleBar::Start() {
    if (const HC::Core::Settings* s = HC::Core::Settings::GetSettings()) {
        _timeMin = s->ArrowMoveTimeMin;
        _timeMax = s->ArrowMoveTimeMax;
        _ease = s->ArrowMoveEase;
    }
    _currentTime = engine::Random::Range(_timeMin, _timeMax);
    if (startAwake) StartMoveSlider(_currentTime, _ease);
}

void UIRuningScaleBar::StartMoveSlider(float time, engine::Ease ease) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    isDown = false;
    sequence.Kill();
    if (!pointToRotation) return;
    engine::Transform* needle = pointToRotation->transform();
    sequence = Tweens::Sequence()
                   .Append(Tweens::Rotate(needle, Vector3(0, 0, maxAngle), time).SetEase(ease))
                   .Append(Tweens::Rotate(needle, Vector3(0, 0, minAngle), time).SetEase(ease))
                   .SetLoops(-1, engine::LoopType::Restart)
                   .SetTarget(this);
}

void UIRuningScaleBar::WaitingTap() {
    if (!isDown && engine::Input::GetPointerDown()) Stop();
}

void UIRuningScaleBar::Stop() {
    // Reads the needle first, so `state` is up to date when the finish receives it below.
    SetTap();
    isDown = true;
    sequence.Kill();
    if (HC::Core::Stage* stage = HC::Core::Stage::actualStage)
        if (stage->finish) stage->finish->WaitTap(state);
    if (auto* game = UIManager::GetModule<HC::Core::UIGame>()) game->HigeTouchBar();
}

void UIRuningScaleBar::SetTap() {
    arrowStat = pointToRotation ? pointToRotation->transform()->localEulerAngles().z : 0.0f;
    const int zone = ZoneAt(arrowStat);
    // Outside the zones `state` keeps its earlier value, and that is what Stop passes on.
    if (zone >= 0) state = zone;
}

// A range holds upper and lower bounds for the low side, then the same for the other side. With
// {80, 60, 300, 280}, 70 is tested against 60..80 and 290 against 280..300. An angle exactly on a
// bound is outside, and the first match wins where zones overlap.
int UIRuningScaleBar::ZoneAt(float a) const {
    const bool lowSide = a >= 0.0f && a <= 85.0f;
    const int upper = lowSide ? 0 : 2;
    const int lower = lowSide ? 1 : 3;
    const std::vector<float>* zones[] = {&rangeRed, &rangeSmallYellow, &rangeYellow,
                                         &rangeSmallGreen, &rangeGreen};
    for (int zone = 0; zone < 5; ++zone)
        if (InZone(*zones[zone], upper, lower, a)) return zone;
    return -1;
}

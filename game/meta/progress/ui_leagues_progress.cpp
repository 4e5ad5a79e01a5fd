/*
 * Draws the row of level points for the current league and animates the step to the next level.
 * InitializeUI must come first: through CalculateLeagues it sets level, the 1-based place in the
 * league, and league, the index of the skin, and it draws the state before the win is shown.
 * ProgressTo then reads level to complete the current point, reveal a key if one is due and set
 * the next point pulsing. ShowLabelAt works separately and places a copy of a label at a point.
 */
#include "game/meta/progress/ui_leagues_progress.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/meta/progress/ui_progress.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietUILeaguesProgress =
    engine::Runtime::DeclareQuiet(typeid(UILeaguesProgress));

using engine::Tweens;
using engine::UITweens;
using engine::Vector3;

namespace {
// The key marker that a league's n-th level (1-based) earns, or -1.
int KeyAfter(int n) {
    // InitializeUI repeats these thresholds, so the two must change together.
    return n == 5 ? 0 : n == 10 ? 1 : n == 14 ? 2 : -1;
}
}  // namespace

UILeaguesProgress::Place UILeaguesProgress::PlaceOf(const std::vector<int>& stagesInLeague,
                                                    int level) {
    // `level` is 0-based. With leagues of 5, 10 and 15, level 17 starts as a = 18, drops to 13 and
    // then 3, and gives position 3 of 15 with two leagues completed.
    Place place;
    if (stagesInLeague.empty()) return place;
    int a = level + 1, index = 0, completed = 0;
    const int last = static_cast<int>(stagesInLeague.size()) - 1;
    // A league of no levels would never end: it counts as one level.
    auto length = [&](int i) { return std::max(1, stagesInLeague[i]); };
    while (length(index) < a) {
        a -= length(index);
        ++completed;
        // The last league repeats for good: with the same lengths, level 35 goes 36, 31, 21, 6 and
        // ends at position 6 of 15 with three completed.
        index = std::min(index + 1, last);
    }
    return {a, length(index), completed};
}

int UILeaguesProgress::GetLevelInLeague(int level) const {
    return PlaceOf(stagesInLeague, level).position;
}

void UILeaguesProgress::CalculateLeagues(int currentLevel) {
    Place place = PlaceOf(stagesInLeague, currentLevel);
    level = place.position;
    // These numbers are 0-based: for level 17 at position 3 they run from 15 to 29.
    levelNumbers_.assign(place.length, 0);
    for (int i = 0; i < place.length; ++i)
        levelNumbers_[i] = currentLevel + 1 - level + i;
    // Leagues differ in length, so all frames are hidden before the ones this league needs are
    // shown.
    for (engine::Image* point : levelsPointsFill)
        if (engine::Transform* frame = FrameOf(point)) frame->gameObject()->SetActive(false);
    for (int i = 0; i < place.length && i < static_cast<int>(levelsPointsFill.size()); ++i)
        if (engine::Transform* frame = FrameOf(levelsPointsFill[i]))
            frame->gameObject()->SetActive(true);
    const int c = place.completed, s = static_cast<int>(stageSkins.size());
    // Once the skins run out they start over: with 3 skins and 7 completed leagues, loops is 2 and
    // league is 1. This keeps league a valid index into stageSkins.
    loops = s > 0 && c > s - 1 ? c / s : 0;
    league = s > 0 ? c - loops * s : 0;
}

void UILeaguesProgress::InitializeUI(int currentLevel) {
    for (engine::Image* point : levelsPointsFill)
        if (point) point->SetColor({1, 1, 1, 0});
    // ProgressTo leaves this point pulsing and its frame scaled, so both are put back before the
    // row is drawn again.
    if (currentLevelImage) {
        ApplySprite(currentLevelImage, completeSprite);
        StopPoint(currentLevelImage);
        currentLevelImage->transform()->SetLocalScale(Vector3::one());
        if (engine::Transform* frame = FrameOf(currentLevelImage))
            frame->SetLocalScale(Vector3::one());
    }
    if (levelText) levelText->SetText("LEVEL " + std::to_string(currentLevel + 1));
    CalculateLeagues(currentLevel);
    if (!stageSkins.empty()) {
        ApplySprite(currentSkin, stageSkins[league]);
        ApplySprite(nextSkin, stageSkins[(league + 1) % stageSkins.size()]);
    }
    for (engine::Image* key : keysDone)
        if (key) key->transform()->SetLocalScale(Vector3::zero());
    // This also fills the current point; the code after the loop then gives it its own sprite and
    // pulse.
    for (int i = 0; i < level && i < static_cast<int>(levelsPointsFill.size()); ++i) {
        if (levelsPointsFill[i]) {
            levelsPointsFill[i]->SetColor(engine::Color::white());
            ApplySprite(levelsPointsFill[i], completeSprite);
        }
        // The key of the 5th, 10th or 14th level shows once that level is behind.
        int key = i == 5 ? 0 : i == 10 ? 1 : i == 14 ? 2 : -1;
        if (key >= 0 && key < static_cast<int>(keysDone.size()) && keysDone[key])
            keysDone[key]->transform()->SetLocalScale(Vector3::one());
    }
    int current = level - 1;
    if (current < 0 || current >= static_cast<int>(levelsPointsFill.size())) return;
    engine::Image* point = levelsPointsFill[current];
    if (!point) return;
    ApplySprite(point, currentSprite);
    // Comes before the new tweens because those loop without end, and a second pair on the same
    // point would compete with them.
    StopPoint(point);
    point->SetAlpha(0.5f);
    UITweens::Fade(point, 1.0f, 0.3f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
    if (engine::Transform* frame = FrameOf(point))
        Tweens::Scale(frame, 1.1f, 0.3f)
            .SetEase(engine::Ease::OutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

void UILeaguesProgress::ProgressTo() {
    int current = level - 1;
    if (current >= 0 && current < static_cast<int>(levelsPointsFill.size()))
        if (engine::Image* point = levelsPointsFill[current]) {
            StopPoint(point);
            if (engine::Transform* frame = FrameOf(point)) frame->SetLocalScale(Vector3::one());
            ApplySprite(point, completeSprite);
            // Made transparent so that the completed sprite fades in, after half a second.
            point->SetColor({1, 1, 1, 0});
            UITweens::Fade(point, 1.0f, 0.35f).SetDelay(0.5f);
        }
    // Finishing the 5th level of a league brings up key 0, at the same moment as the point.
    int key = KeyAfter(level);
    if (key >= 0 && key < static_cast<int>(keysDone.size()) && keysDone[key])
        Tweens::Scale(keysDone[key]->transform(), Vector3::one(), 0.4f)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(0.5f);
    // level is 1-based, so as an index it already means the next point: at position 3 it picks the
    // fourth. After the last point of the row there is none to light.
    if (level >= static_cast<int>(levelsPointsFill.size())) return;
    currentLevelImage = levelsPointsFill[level];
    engine::Ref<engine::Image> next(currentLevelImage);
    // The delayed call holds a copy of the sprite and a reference to the image, so it does not
    // touch this component when it runs a second later.
    UISprite sprite = currentSprite;
    Tweens::DelayedCall(
        1.0f,
        [next, sprite] {
            engine::Image* point = next.get();
            if (!point) return;
            ApplySprite(point, sprite);
            UITweens::Fade(point, 1.0f, 0.6f)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo);
            if (engine::Transform* frame = point->transform()->parent())
                Tweens::Scale(frame, 1.1f, 0.6f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(-1, engine::LoopType::Yoyo);
        },
        false);
}

void UILeaguesProgress::ShowLabelAt(int labelID, int pointLevel) {
    // labelID counts from 0 and pointLevel from 1; values outside their lists are ignored.
    if (labelID < 0 || labelID >= static_cast<int>(labels.size()) || !labels[labelID]) return;
    if (pointLevel < 1 || pointLevel > static_cast<int>(levelsPointsFill.size())) return;
    engine::Transform* frame = FrameOf(levelsPointsFill[pointLevel - 1]);
    if (!frame || !frame->parent()) return;
    // The copy goes under the frame's own parent, so the two anchored positions below are set
    // among siblings.
    engine::GameObject* copy = engine::Instantiate(*labels[labelID]->gameObject(), frame->parent());
    if (layout) layout->Arrange();
    copy->SetActive(true);
    auto* rect = copy->GetComponent<engine::RectTransform>();
    auto* frameRect = frame->gameObject()->GetComponent<engine::RectTransform>();
    // Read after Arrange, so the offset of 25 starts from where the layout left the frame.
    if (rect && frameRect)
        rect->SetAnchoredPosition(frameRect->anchoredPosition() + engine::Vector2(0, 25));
}

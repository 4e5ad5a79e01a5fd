/*
 * Draws a row of points and an optional bar from a position and a total given by the caller.
 * Initialize paints the resting state, and ProgressToNext then animates one step from the
 * currentProgress it left, so Initialize comes first. The bar and its percentage both come from
 * CurrentProgress. Blink and pulse run as tweens outside these methods, and StopPoint ends them
 * when a point changes its role.
 */
#include "game/meta/progress/ui_progress.h"

#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietUIProgress =
    engine::Runtime::DeclareQuiet(typeid(UIProgress));

using engine::Tweens;
using engine::UITweens;
using engine::Vector3;

engine::Transform* FrameOf(engine::Image* point) {
    return point ? point->transform()->parent() : nullptr;
}

// The blink is started on the image and the pulse on its frame, so killing the tweens of one would
// leave the other running.
void StopPoint(engine::Image* point) {
    if (!point) return;
    Tweens::Kill(point);
    Tweens::Kill(point->transform());
    if (engine::Transform* frame = FrameOf(point)) Tweens::Kill(frame);
}

// The cast keeps the fraction: 3 of 4 gives 0.75, where integer division would give 0. A maximum
// of zero is caught before the division.
float UIProgress::CurrentProgress() const {
    if (points.empty() || maxPoints <= 0) return 0.0f;
    return static_cast<float>(currentProgress) / static_cast<float>(maxPoints);
}

void UIProgress::ShowPercent(float value) {
    if (progressText)
        progressText->SetText(std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%");
}

void UIProgress::Reset() {
    for (ProgressPoint& p : points) {
        if (p.progressPoint) p.progressPoint->SetColor({1, 1, 1, 0});
        if (engine::Transform* frame = FrameOf(p.progressPoint))
            frame->gameObject()->SetActive(false);
        if (p.progressPointIcon) p.progressPointIcon->transform()->SetLocalScale(Vector3::one());
    }
}

// With progress 2 of 5, points 0 and 1 get the done icon, point 2 becomes the current one, and 3
// and 4 stay transparent inside visible frames.
void UIProgress::Initialize(int progress, int totalPoints,
                            const std::optional<std::vector<UISprite>>& icons) {
    Reset();
    maxPoints = totalPoints;
    // A total of 8 with only 5 points shows five frames, while the bar still divides by 8.
    const int shown = std::min(totalPoints, static_cast<int>(points.size()));
    for (int i = 0; i < shown; ++i) {
        if (icons && i < static_cast<int>(icons->size()))
            ApplySprite(points[i].progressPointIcon, (*icons)[i]);
        if (engine::Transform* frame = FrameOf(points[i].progressPoint))
            frame->gameObject()->SetActive(true);
    }
    // After a ProgressToNext this is the point just finished, not the one now pulsing.
    if (currentPoint) {
        ApplySprite(currentPoint, completeSprite);
        StopPoint(currentPoint);
        currentPoint->transform()->SetLocalScale(Vector3::one());
    }
    for (int i = 0; i <= progress && i < static_cast<int>(points.size()); ++i) {
        if (points[i].progressPoint) points[i].progressPoint->SetColor(engine::Color::white());
        if (i < progress && points[i].progressPointIcon) {
            ApplySprite(points[i].progressPointIcon, completeIcon);
            points[i].progressPointIcon->transform()->SetLocalScale(Vector3::one() * completeScale);
        }
    }
    // Progress equal to the number of points means a finished row, so nothing pulses.
    if (progress >= 0 && progress < static_cast<int>(points.size())) {
        engine::Image* point = points[progress].progressPoint;
        if (point) {
            ApplySprite(point, currentSprite);
            StopPoint(point);
            if (currentPointFadeAnimation)
                UITweens::Fade(point, 0.0f, 1.2f)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo);
            if (engine::Transform* frame = FrameOf(point))
                Tweens::Scale(frame, 1.35f, 0.6f).SetEase(engine::Ease::InOutSine);
        }
    }
    currentProgress = progress;
    if (progressSlider) {
        progressSlider->SetValueWithoutNotify(CurrentProgress());
        ShowPercent(CurrentProgress());
    }
}

// The finished point fades in at once, its icon shrinks, changes and grows back, and the next
// point wakes after a second. The counter moves on without waiting for this.
void UIProgress::ProgressToNext(bool withSlider) {
    if (currentProgress >= 0 && currentProgress < static_cast<int>(points.size())) {
        ProgressPoint& p = points[currentProgress];
        if (engine::Image* point = p.progressPoint) {
            // A blink still running would overwrite the alpha set below, and a killed pulse leaves
            // the frame at whatever size it had reached.
            StopPoint(point);
            if (engine::Transform* frame = FrameOf(point)) frame->SetLocalScale(Vector3::one());
            ApplySprite(point, completeSprite);
            point->SetColor({1, 1, 1, 0});
            UITweens::Fade(point, 1.0f, 0.15f);
        }
        if (engine::Image* icon = p.progressPointIcon) {
            engine::Ref<engine::Image> ref(icon);
            UISprite done = completeIcon;
            Tweens::Scale(icon->transform(), 0.0f, 0.35f).OnComplete([ref, done] {
                ApplySprite(ref.get(), done);
            });
            // The 0.4 s delay outlasts the 0.35 s shrink, so the icon changes while its scale is
            // zero.
            Tweens::Scale(icon->transform(), completeScale, 0.35f).SetDelay(0.4f);
        }
        if (currentProgress + 1 < maxPoints &&
            currentProgress + 1 < static_cast<int>(points.size())) {
            engine::Ref<engine::Image> next(points[currentProgress + 1].progressPoint);
            UISprite sprite = currentSprite;
            bool blink = currentPointFadeAnimation;
            Tweens::DelayedCall(
                1.0f,
                [next, sprite, blink] {
                    engine::Image* point = next.get();
                    if (!point) return;
                    ApplySprite(point, sprite);
                    // The upcoming point is still transparent from Reset, so this fade rises to 1,
                    // whereas the one in Initialize falls from 1 to 0.
                    if (blink)
                        UITweens::Fade(point, 1.0f, 0.6f)
                            .SetEase(engine::Ease::Linear)
                            .SetLoops(-1, engine::LoopType::Yoyo);
                    if (engine::Transform* frame = point->transform()->parent())
                        Tweens::Scale(frame, 1.1f, 0.6f).SetEase(engine::Ease::InOutSine);
                },
                true);
            currentPoint = p.progressPoint;
        }
    }
    // Counted up before the bar moves, so that going from 2 to 3 of 5 slides it to 0.6.
    ++currentProgress;
    if (withSlider) MoveProgress(CurrentProgress());
}

// The bar covers half its length per second: 0.4 to 0.6 takes 0.4 s. The old slide is killed
// first, so a new one starts from the value now shown.
void UIProgress::MoveProgress(float progress) {
    if (!progressSlider) return;
    engine::Slider* bar = progressSlider;
    float distance = std::fabs(progress - bar->value());
    engine::Ref<UIProgress> self(this);
    Tweens::Kill(bar);
    UITweens::Value(bar, progress, distance / 0.5f)
        .SetEase(engine::Ease::InOutSine)
        .OnUpdate([self, bar] {
            if (UIProgress* p = self.get()) p->ShowPercent(bar->value());
        });
}

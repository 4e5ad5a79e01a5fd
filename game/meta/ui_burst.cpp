/*
 * Throws a fixed set of images outwards from the burst's own position. Play resets each image to
 * the centre and starts its move, shrink, spin and fade together with one shared duration, so
 * nothing needs updating between frames.
 */
#include "game/meta/ui_burst.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietUIBurst = engine::Runtime::DeclareQuiet(typeid(UIBurst));

using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

void UIBurst::PlayAt(Vector3 worldPosition) {
    transform()->SetPosition(worldPosition);
    Play();
}

void UIBurst::Play() {
    const int n = static_cast<int>(sparkles.size());
    for (int i = 0; i < n; ++i) {
        engine::Image* s = sparkles[i];
        if (!s) continue;
        engine::RectTransform* rt = s->rectTransform();
        // The tweens hang on three targets: image, transform and rect. All are stopped so that a
        // replay in mid-flight does not fight the old motion.
        Tweens::Kill(s);
        Tweens::Kill(rt->transform());
        Tweens::Kill(rt);
        // Each sparkle gets an equal slice, shifted by up to 0.3 of a slice. With 12 sparkles that
        // is 30 degrees give or take 9, so neighbours stay at least 12 apart.
        float angle = (i + engine::Random::Range(-0.3f, 0.3f)) * 6.2831853f / n;
        float reach = distance * engine::Random::Range(0.7f, 1.15f);
        rt->SetAnchoredPosition({0, 0});
        rt->transform()->SetLocalScale(Vector3::one() * engine::Random::Range(0.7f, 1.2f));
        s->SetAlpha(1.0f);
        s->gameObject()->SetActive(true);
        Vector2 to{std::cos(angle) * reach, std::sin(angle) * reach};
        engine::UITweens::AnchorPos(rt, to, duration).SetEase(engine::Ease::OutCubic);
        Tweens::Scale(rt->transform(), 0.0f, duration).SetEase(engine::Ease::InQuad);
        Tweens::LocalRotate(rt->transform(), {0, 0, engine::Random::Range(-270.0f, 270.0f)},
                            duration, engine::RotateMode::FastBeyond360);
        engine::UITweens::Fade(s, 0.0f, duration).SetEase(engine::Ease::InQuad);
    }
}

/*
 * Builds tweens that read a widget property through its getter and write it back through its
 * setter. Each helper passes such a pair of lambdas, the end value and the duration to Tweens,
 * then sets the widget as the target and returns the tween for further chaining. The lambdas hold
 * a plain pointer to the widget, which makes the target essential: it ties the tween's life to the
 * widget's.
 */
#pragma once
// Tween shortcuts for widget properties. Each tween targets the widget, so
// Tweens::Kill(widget) stops it and it stops by itself when the widget is
// destroyed. Header-only: code that includes it links engine_tween.
//
//   UITweens::Fade(screen->canvas, 1.0f, 0.3f).SetUpdate(true);
//   UITweens::AnchorPosX(pagesRect, page.pagePosition, 0.2f);

#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine {

struct UITweens {
    // A group's alpha multiplies into everything below it, so this fades a whole subtree while the
    // graphics keep their own alpha.
    static Tween Fade(CanvasGroup* g, float to, float duration) {
        return Tweens::Float([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to,
                             duration)
            .SetTarget(g);
    }
    // Fades this one graphic; its children are not affected.
    static Tween Fade(Graphic* g, float to, float duration) {
        return Tweens::Float([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to,
                             duration)
            .SetTarget(g);
    }
    static Tween ColorTo(Graphic* g, Color to, float duration) {
        // The end colour includes its alpha, so pass the current alpha in it to change the hue
        // alone.
        return Tweens::To<Color>([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, to,
                                 duration)
            .SetTarget(g);
    }
    static Tween FillAmount(Image* i, float to, float duration) {
        return Tweens::Float([i] { return i->fillAmount(); }, [i](float f) { i->SetFillAmount(f); },
                             to, duration)
            .SetTarget(i);
    }
    static Tween AnchorPos(RectTransform* r, Vector2 to, float duration) {
        return Tweens::To<Vector2>([r] { return r->anchoredPosition(); },
                                   [r](Vector2 p) { r->SetAnchoredPosition(p); }, to, duration)
            .SetTarget(r);
    }
    static Tween AnchorPosX(RectTransform* r, float to, float duration) {
        // Writes x alone, so it can run beside AnchorPosY on the same rectangle. Both have that
        // rectangle as their target, so killing by target stops the two together. AnchorPos writes
        // both axes and would compete with either.
        return Tweens::Float([r] { return r->anchoredPosition().x; },
                             [r](float x) { r->SetAnchoredX(x); }, to, duration)
            .SetTarget(r);
    }
    static Tween AnchorPosY(RectTransform* r, float to, float duration) {
        return Tweens::Float([r] { return r->anchoredPosition().y; },
                             [r](float y) { r->SetAnchoredY(y); }, to, duration)
            .SetTarget(r);
    }
    static Tween SizeDelta(RectTransform* r, Vector2 to, float duration) {
        return Tweens::To<Vector2>([r] { return r->sizeDelta(); },
                                   [r](Vector2 s) { r->SetSizeDelta(s); }, to, duration)
            .SetTarget(r);
    }
    // Raises the slider's onValueChanged as it moves.
    static Tween Value(Slider* s, float to, float duration) {
        return Tweens::Float([s] { return s->value(); }, [s](float v) { s->SetValue(v); }, to,
                             duration)
            .SetTarget(s);
    }
};

}  // namespace engine

/*
 * Shows and hides a screen by fading its canvas group around activation. Show activates first and
 * then fades in; Hide blocks input, fades out and deactivates at the end, with hiding_ set in
 * between. Without a canvas both take effect at once.
 */
#include "game/ui/ui_screen.h"

#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/ui/ui_manager.h"

using engine::Tweens;

UIManager* UIScreen::manager() const {
    return UIManager::instance;
}

engine::Tween FadeGroupUnscaled(engine::CanvasGroup* group, float from, float to, float duration) {
    if (!group) return {};
    // An older fade left running would keep writing alpha against the new one.
    Tweens::Kill(group);
    group->SetAlpha(from);
    return engine::UITweens::Fade(group, to, duration).SetUpdate(true);
}

void UIScreen::Show() {
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    if (!canvas) return;
    canvas->SetInteractable(true);
    FadeGroupUnscaled(canvas, 0.0f, 1.0f);
}

void UIScreen::Hide() {
    if (!gameObject()->activeSelf()) return;
    engine::Ref<UIScreen> self(this);
    auto close = [self] {
        if (UIScreen* screen = self.get()) {
            screen->hiding_ = false;
            screen->onScreenClose();
            screen->gameObject()->SetActive(false);
        }
    };
    if (!canvas) {
        close();
        return;
    }
    canvas->SetInteractable(false);
    hiding_ = true;
    // Starting from the current alpha avoids a jump when the fade-in is still under way.
    FadeGroupUnscaled(canvas, canvas->alpha(), 0.0f).OnComplete(close);
}

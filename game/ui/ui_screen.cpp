#include "game/ui/ui_screen.h"

#include "engine/tween/tweens.h"
#include "game/ui/ui_manager.h"

using engine::Tweens;

UIManager* UIScreen::manager() const {
    return UIManager::instance;
}

void UIScreen::Show() {
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    if (!canvas) return;
    engine::CanvasGroup* group = canvas;
    group->SetInteractable(true);
    group->SetAlpha(0.0f);
    Tweens::Kill(group);
    Tweens::Float([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); },
                  1.0f, kFadeTime)
        .SetUpdate(true)
        .SetTarget(group);
}

void UIScreen::Hide() {
    if (!gameObject()->activeSelf()) return;
    if (!canvas) {
        onScreenClose();
        gameObject()->SetActive(false);
        return;
    }
    engine::CanvasGroup* group = canvas;
    group->SetInteractable(false);
    hiding_ = true;
    Tweens::Kill(group);
    engine::Ref<UIScreen> self(this);
    Tweens::Float([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); },
                  0.0f, kFadeTime)
        .SetUpdate(true)
        .SetTarget(group)
        .OnComplete([self] {
            if (UIScreen* screen = self.get()) {
                screen->hiding_ = false;
                screen->onScreenClose();
                screen->gameObject()->SetActive(false);
            }
        });
}

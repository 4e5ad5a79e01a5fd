/*
 * Swings the hint's image back and forth until a tap arrives through the user's input, then stops
 * the motion and hides the whole object.
 */
#include "game/ui/run_widgets/touch_bar.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/user.h"
#include "game/core/user_input.h"

void TouchBar::Start() {
    engine::Ref<TouchBar> self(this);
    if (auto* user = HC::Core::User::instance; user && user->userInput)
        user->userInput->onTap.Subscribe([self] {
            if (TouchBar* bar = self.get()) bar->Tap();
        });
    auto* rect = slider ? slider->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    startTween = engine::UITweens::AnchorPos(rect, engine::Vector2(250.0f, 0.0f), 2.0f)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetDelay(0.2f);
}

void TouchBar::Tap() {
    // The swing loops without end, so it has to be killed here.
    if (auto* rect = slider ? slider->GetComponent<engine::RectTransform>() : nullptr)
        engine::Tweens::Kill(rect);
    gameObject()->SetActive(false);
}

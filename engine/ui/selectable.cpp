/*
 * Tracks whether a control is held and turns that, with its interactable state, into a scale or a
 * tint read at drawing time.
 */
#include "engine/ui/selectable.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"

#include "engine/ui/canvas.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietButton = Runtime::DeclareQuiet(typeid(Button));

bool Selectable::IsInteractable() const {
    return interactable_ && GroupStateOf(*gameObject()).interactable;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

float Selectable::visualScale() const {
    // Interactability is asked again here, so a control switched off while held returns to full
    // scale although its pressed flag is still set.
    return transition == Transition::Scale && pressed_ && IsInteractable() ? pressedScale : 1.0f;
}

void Selectable::ApplyLook() {
    Graphic* g = targetGraphic();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        // White clears a tint left from an earlier ColorTint transition.
        g->SetStateTint(Color::white());
        return;
    }
    if (!IsInteractable())
        g->SetStateTint(disabledColor);
    else
        g->SetStateTint(pressed_ ? pressedColor : normalColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press on a control that is not interactable leaves no mark, so enabling it under a held
    // pointer shows no pressed look.
    pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Selectable::RemapReferences(const CloneMap& map) {
    targetGraphic_ = Ref<Graphic>(map.Remap(targetGraphic_.get()));
}

}  // namespace engine

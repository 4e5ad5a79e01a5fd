#pragma once
// The base of controls the player presses: buttons, toggles, sliders and
// text inputs. A control is interactable when its own flag is set and no
// canvas group above it says otherwise; a control that is not interactable
// still takes the pointer (it blocks what lies below) but does nothing.
//
// The pressed look: the control's subtree shrinks around its pivot while it
// is held (Transition::Scale), or its target graphic is tinted
// (Transition::ColorTint, which also greys a control that is not
// interactable). The look is applied when the canvas is drawn; it never
// touches the Transform, so tweens of the scale are left alone.

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Selectable : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    enum class Transition { None, ColorTint, Scale };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Own flag and every canvas group above.
    bool IsInteractable() const;

    // The graphic that shows the state; the object's own graphic by default.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = Ref<Graphic>(g); }

    Transition transition = Transition::Scale;
    float pressedScale = 0.93f;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool isPressed() const { return pressed_; }
    // The scale the pressed look applies to the subtree (1 when not pressed).
    float visualScale() const;
    // Sets the target graphic's tint for the current state; the canvas calls it.
    void ApplyLook();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override { pressed_ = false; }
    void RemapReferences(const CloneMap& map) override;

  protected:
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> targetGraphic_;
};

}  // namespace engine

/*
 * Turns the primary pointer's state into handler calls, one gesture at a time. Process runs Press,
 * Move and Release in that order, and a quick tap can pass through all three in one call. They
 * share a single static state holding the pressed object, the drag target and the event data.
 * Targets are found by climbing from the topmost hit to the nearest object with a live handler,
 * then called through Execute.
 */
#include "engine/ui/event_system.h"

#include "engine/input/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

// The references in press and drag are the source; data carries plain pointer copies for the
// handlers. threshold and enabled are settings and outlive a gesture.
struct PointerState {
    bool pressed = false;
    PointerEventData data;
    Ref<GameObject> press, drag;
    float threshold = 10.0f;
    bool enabled = true;
};
PointerState& S() {
    static PointerState s;
    return s;
}

template <typename Handler>
bool Handles(GameObject* go) {
    for (auto& c : go->components())
        if (ComponentAs<Handler>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The object itself or its nearest ancestor with an enabled handler.
template <typename Handler>
GameObject* FindHandler(GameObject* go) {
    for (; go; go = go->transform().parent() ? go->transform().parent()->gameObject() : nullptr)
        if (Handles<Handler>(go)) return go;
    return nullptr;
}

// Targets are collected as references before any call, because a handler may add, remove or
// destroy components. Each is checked again just before its turn, so one disabled by an earlier
// handler is skipped.
template <typename Handler, typename Call>
void Execute(GameObject* go, Call&& call) {
    if (!go) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (ComponentAs<Handler>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (c && c->isActiveAndEnabled()) call(*ComponentAs<Handler>(c));
    }
}

// Call after changing press or drag and before running handlers, or they see the old objects.
void SyncData() {
    auto& s = S();
    s.data.pointerPress = s.press.get();
    s.data.pointerDrag = s.drag.get();
}

void Press(Vector2 pos) {
    auto& s = S();
    GameObject* over = UI::RaycastTopmost(pos);
    s.pressed = true;
    // Clears what the last gesture left. Handlers get this same object by reference, so a flag
    // they change holds for the rest of the gesture.
    s.data = {};
    s.data.position = s.data.pressPosition = pos;
    s.data.eligibleForClick = true;
    s.data.pointerEnter = over;
    // Falls back to a click handler so that an object handling clicks alone can still hold the
    // press; it then gets no down event.
    GameObject* press = FindHandler<IPointerDownHandler>(over);
    if (!press) press = FindHandler<IPointerClickHandler>(over);
    s.press = Ref<GameObject>(press);
    s.drag = Ref<GameObject>(FindHandler<IDragHandler>(over));
    SyncData();
    // A press anywhere but on the field being edited ends the edit.
    if (InputField* f = InputField::focused(); f && f->gameObject() != press)
        f->DeactivateInputField();
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
}

void Move(Vector2 pos) {
    auto& s = S();
    s.data.delta = pos - s.data.position;
    s.data.position = pos;
    GameObject* drag = s.drag.get();
    if (!drag) return;
    if (!s.data.dragging) {
        // Measured straight from the press point, not along the path. With a threshold of 10, a
        // press at (100, 100) moved to (106, 108) is exactly 10 away and starts the drag.
        float moved = (pos - s.data.pressPosition).magnitude();
        if (s.data.useDragThreshold && moved < s.threshold) return;
        // When one object handles both press and drag, this is skipped: it keeps the press and can
        // still be clicked after the drag.
        if (GameObject* press = s.press.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
            s.data.eligibleForClick = false;
            s.press = nullptr;
        }
        s.data.dragging = true;
        SyncData();
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
    }
    // The frame that begins a drag can also send its first OnDrag, with that frame's delta only; a
    // still pointer sends none.
    if (s.data.delta != Vector2{})
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(s.data); });
}

// Handlers run in the order up, click, end drag, and the state is cleared only afterwards, so they
// can still query the press and the drag.
void Release(Vector2 pos) {
    auto& s = S();
    GameObject* over = UI::RaycastTopmost(pos);
    s.data.pointerEnter = over;
    SyncData();
    GameObject* press = s.press.get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
    // The handler is looked up afresh from what lies under the pointer now, so releasing over a
    // different child of the pressed object still clicks.
    if (press && s.data.eligibleForClick && FindHandler<IPointerClickHandler>(over) == press)
        Execute<IPointerClickHandler>(press,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
    if (GameObject* drag = s.drag.get(); drag && s.data.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
    s.pressed = false;
    s.press = nullptr;
    s.drag = nullptr;
    s.data.dragging = false;
    SyncData();
}

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPos) {
    return UI::RaycastAll(screenPos);
}

bool EventSystem::IsPointerOverUI() {
    return IsPointerOverUI(Input::pointerPosition());
}

bool EventSystem::IsPointerOverUI(Vector2 screenPos) {
    return UI::RaycastTopmost(screenPos) != nullptr;
}

float EventSystem::dragThreshold() {
    return S().threshold;
}
// Negative values become 0, which lets a drag begin in the same frame as the press.
void EventSystem::SetDragThreshold(float pixels) {
    S().threshold = std::max(pixels, 0.0f);
}
bool EventSystem::enabled() {
    return S().enabled;
}
// Turning it off mid-gesture drops the press, with no up or end-drag event sent.
void EventSystem::SetEnabled(bool on) {
    S().enabled = on;
    if (!on) Reset();
}
GameObject* EventSystem::pressedObject() {
    return S().press.get();
}
// Null until the threshold is passed, even though the target was chosen at the press.
GameObject* EventSystem::draggedObject() {
    return S().data.dragging ? S().drag.get() : nullptr;
}
bool EventSystem::isDragging() {
    return S().pressed && S().data.dragging;
}

void EventSystem::Process() {
    auto& s = S();
    if (!s.enabled) return;
    Vector2 pos = Input::pointerPosition();
    if (Input::GetPointerDown()) Press(pos);
    // A pointer still held after Reset is ignored until it goes down again.
    if (!s.pressed) return;
    // Runs on the release frame too, so the last movement arrives before the release.
    if (Input::GetPointer() || Input::GetPointerUp()) Move(pos);
    // The second test also ends a press when the pointer is no longer held but no up was reported.
    if (Input::GetPointerUp() || !Input::GetPointer()) Release(pos);
}

void EventSystem::Reset() {
    auto& s = S();
    s.pressed = false;
    s.press = nullptr;
    s.drag = nullptr;
    s.data = {};
}

}  // namespace engine

/*
 * Keeps an on/off state in step with a graphic and with the other members of a group. Clicks and
 * setters go through Set, which may refuse a switch-off, then updates the graphic, the group and
 * the listeners in that order. The group holds references to its toggles and calls back into their
 * setters, so Set re-enters for each member being switched off.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

Toggle::Toggle(const Toggle& o)
    : Selectable(o), isOn_(o.isOn_), graphic_(o.graphic_), group_(nullptr) {
    // The copy joins the group in RemapReferences, once it knows its own group.
    pendingGroup_ = o.group_;
}

void Toggle::Awake() {
    if (ToggleGroup* g = pendingGroup_.get()) SetGroup(g);
    pendingGroup_ = nullptr;
    ShowState();
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    graphic_ = Ref<Graphic>(map.Remap(graphic_.get()));
    pendingGroup_ = Ref<ToggleGroup>(map.Remap(pendingGroup_.get()));
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = Ref<Graphic>(g);
    ShowState();
}

// Registers before notifying, so members told to switch off already find this toggle among the
// active ones and may do so.
void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = Ref<ToggleGroup>(g);
    if (g) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled()) {
        if (!on && !g->allowSwitchOff()) {
            // The last toggle on stays on.
            bool other = false;
            for (Toggle* t : g->ActiveToggles())
                other = other || t != this;
            if (!other) return;
        }
    }
    // The state must change before the group is told. With A on and B clicked, B is already on
    // when A is asked to switch off, so A finds another active toggle and obeys; A's listeners
    // then hear false before B's hear true.
    isOn_ = on;
    ShowState();
    if (on && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged(isOn_);
}

void Toggle::ShowState() {
    Graphic* g = graphic_.get();
    if (!g) return;
    g->SetEnabled(isOn_);
    // An active look made of parts (a switch's coloured pill and the knob on
    // it) shows and hides whole, or an off switch would still show its knob.
    for (Transform* part : g->transform()->children())
        part->gameObject()->SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && isActiveAndEnabled()) SetIsOn(!isOn_);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles_)
        if (r == t) return;
    toggles_.push_back(Ref<Toggle>(t));
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also drops references that have become empty.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r == t; });
}

// Returns a separate list, so listeners that join or leave the group do not disturb a caller's
// loop.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (Toggle* t : toggles()) {
        if (t == on || !t->isOn()) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool saved = allowSwitchOff_;
    // Otherwise Set would refuse to switch off the last active toggle.
    allowSwitchOff_ = true;
    for (Toggle* t : toggles()) {
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff_ = saved;
}

void ToggleGroup::Start() {
    if (allowSwitchOff_ || AnyTogglesOn()) return;
    std::vector<Toggle*> all = toggles();
    if (!all.empty()) all.front()->SetIsOn(true);
}

}  // namespace engine

#pragma once
// Toggles and toggle groups. A toggle flips on a click; its graphic (the
// check mark or active look) is enabled only while it is on, and so are the
// parts laid on it (its children). Toggles of a
// group are exclusive: switching one on switches the others off, and unless
// the group allows switching off, the last one on stays on.

#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Toggle() = default;
    Toggle(const Toggle& o);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Toggle>(*this); }

    bool isOn() const { return isOn_; }
    // Sets the state and raises onValueChanged when it changes (group rules apply).
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* g);

    UIEvent<bool> onValueChanged;

    void OnPointerClick(PointerEventData&) override;
    void Awake() override;
    void OnDestroy() override { SetGroup(nullptr); }
    void RemapReferences(const CloneMap& map) override;

  private:
    void Set(bool on, bool notify);
    void ShowState();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    Ref<ToggleGroup> pendingGroup_;  // a clone's group, joined at creation
};

class ToggleGroup : public UIBehaviour {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ToggleGroup>(*this);
    }

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches every other toggle off (their onValueChanged is raised when notify).
    void NotifyToggleOn(Toggle* on, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> toggles() const;
    void SetAllTogglesOff(bool notify = true);

    // Without switching off, makes sure one toggle is on (the first) at start.
    void Start() override;

  private:
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine

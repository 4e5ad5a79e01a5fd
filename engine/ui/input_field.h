#pragma once
// A one-line text input (the player's nickname). A click focuses it; the
// application's keyboard handler passes typed text and editing keys to the
// focused field (InputField::focused()). Enter, a press elsewhere or
// DeactivateInputField ends the edit and raises onEndEdit; Escape restores
// the text from before the edit, then ends it. The character limit counts
// characters (code points), not bytes; 0 means no limit.

#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
  public:
    enum class Key { Backspace, Enter, Escape };

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<InputField>(*this);
    }

    const std::string& text() const { return text_; }
    // Cut to the character limit; raises onValueChanged when it changes.
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);

    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    // The text widget that shows the text, and the graphic shown while empty.
    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* g);

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    bool isFocused() const { return focused() == this; }
    void ActivateInputField();
    void DeactivateInputField();
    // The field that receives keyboard text, if any.
    static InputField* focused();

    // Typed text (UTF-8); control characters are dropped.
    void ReceiveText(const std::string& typed);
    void ReceiveKey(Key key);

    void OnPointerClick(PointerEventData&) override;
    void LateUpdate() override { ShowText(); }
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    void ShowText();
    std::string Limited(std::string t) const;

    std::string text_;
    std::string beforeEdit_;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
};

}  // namespace engine

/*
 * Holds the text of one-line fields and the single focus they share. ActivateInputField ends any
 * other field's edit before taking the focus, and DeactivateInputField gives it up. Typed text and
 * keys go through SetText, which applies the limit, refreshes the widgets and raises
 * onValueChanged.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/utf8.h"

namespace engine {

namespace {
Ref<InputField>& Focused() {
    static Ref<InputField> f;
    return f;
}
}  // namespace

InputField* InputField::focused() {
    InputField* f = Focused().get();
    return f && f->isActiveAndEnabled() ? f : nullptr;
}

std::string InputField::Limited(std::string t) const {
    if (characterLimit_ > 0 && utf8::Length(t) > static_cast<size_t>(characterLimit_))
        t = std::string(utf8::Prefix(t, characterLimit_));
    return t;
}

void InputField::SetText(std::string t) {
    t = Limited(std::move(t));
    // Compared after cutting: with a limit of 3, setting "abcd" over "abc" raises nothing.
    if (t == text_) return;
    text_ = std::move(t);
    ShowText();
    onValueChanged(text_);
}

void InputField::SetTextWithoutNotify(std::string t) {
    text_ = Limited(std::move(t));
    ShowText();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(limit, 0);
    // Cuts the present text to the new limit, raising onValueChanged only if that shortens it.
    SetText(text_);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = Ref<Text>(t);
    ShowText();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = Ref<Graphic>(g);
    ShowText();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || isFocused()) return;
    if (InputField* other = focused()) other->DeactivateInputField();
    Focused() = Ref<InputField>(this);
    beforeEdit_ = text_;
    ShowText();
}

void InputField::DeactivateInputField() {
    // Compares the stored reference rather than isFocused(), which is already false for a disabled
    // field, so that OnDisable can still end the edit.
    if (Focused().get() != this) return;
    Focused() = nullptr;
    ShowText();
    onEndEdit(text_);
}

void InputField::ReceiveText(const std::string& typed) {
    if (!isFocused()) return;
    std::string next = text_;
    for (size_t i = 0; i < typed.size();) {
        uint32_t cp = utf8::Next(typed, i);
        if (cp < 0x20 || cp == 0x7F) continue;
        // Checked for each character, so with a limit of 5, typing "xyz" after "abc" keeps
        // "abcxy".
        if (characterLimit_ > 0 && utf8::Length(next) >= static_cast<size_t>(characterLimit_))
            break;
        utf8::Append(next, cp);
    }
    SetText(std::move(next));
}

void InputField::ReceiveKey(Key key) {
    if (!isFocused()) return;
    switch (key) {
        case Key::Backspace:
            SetText(std::string(utf8::DropLast(text_)));
            break;
        case Key::Enter:
            DeactivateInputField();
            break;
        case Key::Escape:
            // Restored before the edit ends, so onEndEdit receives the old text.
            SetText(beforeEdit_);
            DeactivateInputField();
            break;
    }
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::ShowText() {
    if (Text* t = textComponent_.get()) {
        // A caret blinks at the end while the field has the keyboard.
        bool caret = isFocused() && std::fmod(Time::unscaledTime(), 1.0) < 0.5;
        // The caret goes to the widget alone and never into text_. It shows in the first half of
        // each second, so at 3.2 but not at 3.7.
        t->SetText(caret ? text_ + "|" : text_);
    }
    if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty() && !isFocused());
}

void InputField::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    // A clone starts with the original's references, which are swapped here for their mapped
    // counterparts.
    textComponent_ = Ref<Text>(map.Remap(textComponent_.get()));
    placeholder_ = Ref<Graphic>(map.Remap(placeholder_.get()));
}

}  // namespace engine

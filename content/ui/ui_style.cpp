/*
 * Builds the widgets in steps: Node and Fill make a placed rectangle, Panel, Icon and Label put a
 * graphic on it, and the buttons and the switch are put together from those. The object that
 * carries the button or toggle keeps its own graphic as the target for the pointer, while the
 * decorations on top of it let presses through. Children are added in drawing order, so a later
 * one covers an earlier one.
 */
#include "content/ui/ui_style.h"

#include "content/ui/ui_sprites.h"

namespace Content::UIStyle {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;

engine::Transform* T(engine::Component* c) {
    return c->transform();
}
engine::Transform* T(GameObject* go) {
    return &go->transform();
}

RectTransform* Node(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                    Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetBox(anchor, anchor, size, pos);
    return rt;
}

RectTransform* Fill(const std::string& name, engine::Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->Stretch();
    return rt;
}

// Leaves the image's pointer setting alone, so a panel can serve as a button's face; one used as
// decoration has to switch it off, as the gloss and the knobs do.
Image* Panel(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
             Vector2 size, Color color, float radius, bool shadow) {
    Image* image = Node(name, parent, anchor, pos, size)->gameObject()->AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    if (shadow) {
        Image::Shadow s;
        s.enabled = true;
        s.color = {0, 0, 0, 0.30f};
        s.offset = {0, -12};
        s.softness = 22;
        image->SetShadow(s);
    }
    return image;
}

Image* Icon(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
            Vector2 size, const UISprite& sprite, Color color) {
    Image* image = Node(name, parent, anchor, pos, size)->gameObject()->AddComponent<Image>();
    ApplySprite(image, sprite);
    image->SetColor(color);
    // Keeps a square picture square when the box given is not.
    image->SetPreserveAspect(true);
    // An icon often lies on a button, and the press has to reach the face below.
    image->SetRaycastTarget(false);
    return image;
}

Text* Label(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
            Vector2 size, const std::string& text, float fontSize, Color color,
            engine::TextAnchor align) {
    Text* label = Node(name, parent, anchor, pos, size)->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetBold(true);
    label->SetColor(color);
    label->SetOutlineColor(kInk);
    // The outline grows with the font: size 100 gets a width of 7. It is worked out from the size
    // asked for, before a caller turns on best fit.
    label->SetOutlineWidth(fontSize * 0.07f);
    label->SetAlignment(align);
    label->SetWrap(false);
    label->SetRaycastTarget(false);
    return label;
}

// Everything is sized from the button's height, so one call suits large and small buttons. The
// corner radius of half the height makes the ends fully round. The button sits on the face, and
// the label and icon are its children.
engine::Button* BigButton(const std::string& name, engine::Transform* parent, Vector2 anchor,
                          Vector2 pos, Vector2 size, const std::string& label, Color color,
                          const UISprite& icon) {
    Image* face = Panel(name, parent, anchor, pos, size, color, size.y * 0.5f);
    // A lighter band on the upper half reads as a glossy, pressable face.
    Image* gloss =
        Panel("Gloss", T(face), kTop, {0, -size.y * 0.22f},
              {size.x - size.y * 0.5f, size.y * 0.30f}, {1, 1, 1, 0.22f}, size.y * 0.15f, false);
    // Without this the gloss would take presses meant for the face.
    gloss->SetRaycastTarget(false);
    // The label takes the room right of the icon and shrinks to fit it, so a
    // long word never runs into the icon or off the face.
    const float iconSize = size.y * 0.56f;
    // For a 600 x 170 button the icon is 95.2 and the pad 30.6, so with an icon the label starts
    // at 150.3 and is 419.1 wide.
    const float pad = size.y * 0.18f;
    float left = pad;
    // Without an icon both sides keep the same pad, which centres the label on the face.
    if (icon) {
        Icon("Icon", T(face), {0, 0.5f}, {pad + iconSize * 0.5f, 0}, {iconSize, iconSize}, icon);
        left = pad * 1.8f + iconSize;
    }
    const float width = size.x - left - pad;
    engine::Text* text = Label("Label", T(face), {0, 0.5f}, {left + width * 0.5f, 0},
                               {width, size.y}, label, size.y * 0.42f);
    // Shrinks from 42% of the height down to 25%, so a 170 high button uses sizes from 71.4 to
    // 42.5.
    text->SetBestFit(true, size.y * 0.25f, size.y * 0.42f);
    return face->gameObject()->AddComponent<engine::Button>();
}

// Half the size as corner radius turns the square panel into a circle; the icon takes 58% of it,
// leaving a margin all round.
engine::Button* RoundButton(const std::string& name, engine::Transform* parent, Vector2 anchor,
                            Vector2 pos, float size, const UISprite& icon, Color color) {
    Image* face = Panel(name, parent, anchor, pos, {size, size}, color, size * 0.5f);
    Icon("Icon", T(face), kCentre, {0, 0}, {size * 0.58f, size * 0.58f}, icon);
    return face->gameObject()->AddComponent<engine::Button>();
}

// Two states laid over each other: the grey track with its knob at the left, and a coloured pill
// of the same size with a knob at the right. The track carries the toggle and takes the pointer.
engine::Toggle* Switch(const std::string& name, engine::Transform* parent, Vector2 anchor,
                       Vector2 pos, Color onColor) {
    const Vector2 size{190, 96};
    Image* track = Panel(name, parent, anchor, pos, size, kGrey, size.y * 0.5f, false);
    Panel("Knob Off", T(track), {0, 0.5f}, {size.y * 0.5f, 0}, {76, 76}, Color::white(), 38, false)
        ->SetRaycastTarget(false);
    // Added after the left knob and as large as the track, so it covers both while shown. The 76
    // pixel knobs in a 96 pixel track leave 10 pixels around them.
    Image* on = Panel("On", T(track), kCentre, {0, 0}, size, onColor, size.y * 0.5f, false);
    on->SetRaycastTarget(false);
    // On, the knob sits at the right end: on and off read apart at a glance.
    Panel("Knob On", T(on), {1, 0.5f}, {-size.y * 0.5f, 0}, {76, 76}, Color::white(), 38, false)
        ->SetRaycastTarget(false);
    auto* toggle = track->gameObject()->AddComponent<engine::Toggle>();
    // The right knob is a child of this graphic, so the colour and the knob's place change
    // together.
    toggle->SetGraphic(on);
    return toggle;
}

// Fills the parent and is drawn below siblings added later, so call it before building the
// screen's other content.
Image* Backdrop(engine::Transform* parent, Color color) {
    Image* image = Fill("Backdrop", parent)->gameObject()->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

// Adds a new group, so use it on an object that has none; AddScreen already gives a screen its
// own. Alpha and pointer blocking are separate: a part that starts hidden needs both zero alpha
// and `false`, or it could still catch presses.
engine::CanvasGroup* Group(GameObject* go, float alpha, bool blocksRaycasts) {
    auto* group = go->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(alpha);
    group->SetBlocksRaycasts(blocksRaycasts);
    return group;
}

}  // namespace Content::UIStyle

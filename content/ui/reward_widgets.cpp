/*
 * Builds small groups of interface objects under a given parent and hands back pointers to the
 * parts a screen has to drive. Sizes inside the video button are fractions of its height, so it
 * can be made at different sizes. No click handlers are attached here; the caller adds them to the
 * button it receives. The pieces that start invisible, the flash and the decline text, wait for
 * other code to raise their alpha.
 */
#include "content/ui/reward_widgets.h"

#include "content/ui/reward_sprites.h"
#include "game/ui/run_widgets/ui_perfect_button.h"

namespace Content::Screens {

using namespace UIStyle;

VideoButton MakeVideoButton(const std::string& name, engine::Transform* parent, Vector2 anchor,
                            Vector2 pos, Vector2 size, const std::string& label) {
    VideoButton v;
    // A corner radius of half the height rounds the ends fully.
    engine::Image* face = Panel(name, parent, anchor, pos, size, kGreen, size.y * 0.5f);
    Panel("Gloss", T(face), kTop, {0, -size.y * 0.22f}, {size.x - size.y * 0.5f, size.y * 0.3f},
          {1, 1, 1, 0.22f}, size.y * 0.15f, false)
        ->SetRaycastTarget(false);
    const float icon = size.y * 0.6f;
    Icon("Video", T(face), {0, 0.5f}, {size.y * 0.6f, 0}, {icon, icon}, Sprites::Video());
    // The label gives up 1.2 heights of width and moves right by 0.3 to leave room for the mark:
    // at 600 x 150 it is 420 wide and 45 off centre, beside a mark of 90.
    v.label = Label("Label", T(face), kCentre, {size.y * 0.3f, 0}, {size.x - size.y * 1.2f, size.y},
                    label, size.y * 0.4f);
    v.label->SetBestFit(true, size.y * 0.2f, size.y * 0.4f);
    engine::Image* flash =
        Panel("Flash", T(face), kCentre, {0, 0}, size, {1, 1, 1, 0}, size.y * 0.5f, false);
    // The flash is the last child and covers the whole face, so it must let the pointer through to
    // the button below.
    flash->SetRaycastTarget(false);
    v.button = face->gameObject()->AddComponent<engine::Button>();
    v.pulse = face->gameObject()->AddComponent<UIPerfectButton>();
    v.pulse->flash = flash;
    v.pulse->button = v.button;
    // The pulse does not start by itself; whoever holds v.pulse decides when it runs.
    v.pulse->playOnAwake = false;
    return v;
}

engine::Text* MakeNoThanks(const std::string& name, engine::Transform* parent, Vector2 anchor,
                           Vector2 pos, const std::string& text, engine::Button** button) {
    engine::Text* label = Label(name, parent, anchor, pos, {600, 100}, text, 52);
    label->SetColor({1, 1, 1, 0});
    label->SetOutlineWidth(0);
    label->SetRaycastTarget(true);
    auto* b = label->gameObject()->AddComponent<engine::Button>();
    b->transition = engine::Selectable::Transition::None;
    // Alpha zero alone would leave an invisible button that still works, so it is also switched
    // off. Revealing it takes both steps: raise the text's alpha and make the button interactable.
    b->SetInteractable(false);
    if (button) *button = b;
    return label;
}

engine::Image* MakeRays(engine::Transform* parent, Vector2 anchor, Vector2 pos, float size,
                        engine::Color color) {
    return Icon("Rays", parent, anchor, pos, {size, size}, Sprites::Rays(), color);
}

engine::Text* MakeHeadline(engine::Transform* parent, Vector2 pos, const std::string& text,
                           float fontSize, engine::Color color) {
    engine::Text* t =
        Label("Headline", parent, kTop, pos, {1040, fontSize * 1.4f}, text, fontSize, color);
    // A long headline shrinks to as little as half its size to stay in the box; at 110 the lower
    // limit is 55.
    t->SetBestFit(true, fontSize * 0.5f, fontSize);
    return t;
}

}  // namespace Content::Screens

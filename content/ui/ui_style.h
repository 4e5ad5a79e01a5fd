#pragma once
// The look of the screens and the helpers that build their widgets: a
// portrait canvas scaled from 1080 x 1920, large rounded buttons with a soft
// drop shadow, bold white text with a dark outline, icons beside amounts.

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/ui/ui_sprite.h"

namespace Content::UIStyle {

using engine::Color;
using engine::Vector2;

inline constexpr Vector2 kReference{1080, 1920};

// Palette: saturated pastels, gold for money, a dark ink for outlines.
inline const Color kInk{0.16f, 0.12f, 0.24f, 1};
inline const Color kGreen{0.30f, 0.82f, 0.42f, 1};
inline const Color kBlue{0.30f, 0.62f, 1.0f, 1};
inline const Color kOrange{1.0f, 0.62f, 0.22f, 1};
inline const Color kPink{1.0f, 0.45f, 0.62f, 1};
inline const Color kRed{0.95f, 0.32f, 0.32f, 1};
inline const Color kPurple{0.62f, 0.45f, 0.95f, 1};
inline const Color kGold{1.0f, 0.80f, 0.20f, 1};
inline const Color kCream{1.0f, 0.97f, 0.90f, 1};
inline const Color kGrey{0.72f, 0.72f, 0.78f, 1};
inline const Color kShade{0.08f, 0.06f, 0.16f, 0.62f};
inline const Color kClear{1, 1, 1, 0};

// Anchor points, for readability.
inline constexpr Vector2 kCentre{0.5f, 0.5f};
inline constexpr Vector2 kTop{0.5f, 1};
inline constexpr Vector2 kBottom{0.5f, 0};
inline constexpr Vector2 kTopLeft{0, 1};
inline constexpr Vector2 kTopRight{1, 1};
inline constexpr Vector2 kBottomLeft{0, 0};
inline constexpr Vector2 kRight{1, 0.5f};

// An element placed at `pos` from the anchor point of its parent.
engine::RectTransform* Node(const std::string& name, engine::Transform* parent, Vector2 anchor,
                            Vector2 pos, Vector2 size);
// An element that fills its parent.
engine::RectTransform* Fill(const std::string& name, engine::Transform* parent);
engine::Transform* T(engine::Component* c);
engine::Transform* T(engine::GameObject* go);

// A rounded panel; `shadow` adds the soft drop shadow.
engine::Image* Panel(const std::string& name, engine::Transform* parent, Vector2 anchor,
                     Vector2 pos, Vector2 size, Color color, float radius, bool shadow = true);
engine::Image* Icon(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                    Vector2 size, const UISprite& sprite, Color color = Color::white());
// Bold white text with a dark outline, centred unless told otherwise, on one
// line (SetWrap(true) wraps it at spaces within its rectangle).
engine::Text* Label(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                    Vector2 size, const std::string& text, float fontSize,
                    Color color = Color::white(),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A large rounded button with a shadow and a label (and an icon when given).
engine::Button* BigButton(const std::string& name, engine::Transform* parent, Vector2 anchor,
                          Vector2 pos, Vector2 size, const std::string& label, Color color,
                          const UISprite& icon = nullptr);
// A round button showing an icon.
engine::Button* RoundButton(const std::string& name, engine::Transform* parent, Vector2 anchor,
                            Vector2 pos, float size, const UISprite& icon, Color color);
// A switch: a grey pill that turns into a coloured one while on.
engine::Toggle* Switch(const std::string& name, engine::Transform* parent, Vector2 anchor,
                       Vector2 pos, Color onColor);
// A full-screen dark backdrop that takes the pointer, so what is below stays still.
engine::Image* Backdrop(engine::Transform* parent, Color color = kShade);
// A canvas group on the object.
engine::CanvasGroup* Group(engine::GameObject* go, float alpha = 1.0f, bool blocksRaycasts = true);

}  // namespace Content::UIStyle

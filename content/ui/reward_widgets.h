#pragma once
// Widgets the reward screens share: the pulsing video button, the quiet
// decline text that becomes usable after a while, rotating rays behind a
// prize, and a headline.

#include <string>

#include "content/ui/ui_style.h"

class UIPerfectButton;

namespace Content::Screens {

struct VideoButton {
    engine::Button* button = nullptr;
    UIPerfectButton* pulse = nullptr;
    engine::Text* label = nullptr;
};

// A green button with the video mark, its label and a flash that pulses.
VideoButton MakeVideoButton(const std::string& name, engine::Transform* parent,
                            engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size,
                            const std::string& label);
// A pale text that is also a button; transparent until the screen reveals it.
engine::Text* MakeNoThanks(const std::string& name, engine::Transform* parent,
                           engine::Vector2 anchor, engine::Vector2 pos, const std::string& text,
                           engine::Button** button = nullptr);
// Rays that fill `size` around `pos`, not taking the pointer.
engine::Image* MakeRays(engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 pos,
                        float size, engine::Color color);
// A headline in the game's bold gold with an outline.
engine::Text* MakeHeadline(engine::Transform* parent, engine::Vector2 pos, const std::string& text,
                           float fontSize = 110, engine::Color color = UIStyle::kGold);

}  // namespace Content::Screens

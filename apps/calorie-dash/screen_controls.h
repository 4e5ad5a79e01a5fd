#pragma once
// Where the controls the built-in player presses are on the screen, when they
// can be pressed: the start control, the end screens' "done", the revive
// offer, the rate-us stars and the consent panel. Positions are screen pixels, origin
// bottom-left, as the pointer reports them.

#include <optional>

#include "engine/core/math.h"

namespace engine {
class Component;
}
class UIScreen;

namespace ScreenControls {

// A screen is there to press when it is shown, fully faded in and interactable.
bool Shown(const UIScreen* screen);
// A place inside the control where a finger reaches it (the topmost element
// there is the control or a part of it), when it can be pressed.
std::optional<engine::Vector2> SpotOf(const engine::Component* control);

std::optional<engine::Vector2> StartControl();
std::optional<engine::Vector2> DoneControl();
std::optional<engine::Vector2> ReviveControl();
// The revive offer's "No, thanks", once it can be pressed.
std::optional<engine::Vector2> ReviveDecline();
// The next control that answers the rate-us prompt, when it is up: the
// fourth star, then the confirm control (five stars would open the store
// page in a browser, which an unattended run must not do).
std::optional<engine::Vector2> RateUsAnswer();
// The loading screen's consent panel's accept control, while it waits.
std::optional<engine::Vector2> ConsentAccept();
// Whether the advertisement placeholder covers the screen.
bool AdShowing();
// Its close control, once the countdown has let it appear.
std::optional<engine::Vector2> AdClose();

}  // namespace ScreenControls

#pragma once
// How the finish gear wears its tool skins: which parts take which of the
// skin's colours, where the ornament sits, the gear pieces the finishes add
// for their tool (the ring around the punch mat, the ball rack beside the
// lane), the ornaments themselves and the tools' 3-D previews.

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace Content::Tools {

inline constexpr const char* kFinishLine = "Finish Line";
inline constexpr const char* kScale = "Scale";
inline constexpr const char* kBoxingRing = "Boxing Ring";
inline constexpr const char* kBowlingBall = "Bowling Ball";
inline constexpr const char* kTrampoline = "Trampoline";

// A part of the gear by its path under the gear's root, and the skin colour
// it takes (a ToolTint role).
using TintedPart = std::pair<const char*, int>;

// Makes `gear` wear the chosen skin of `tool`: every descendant whose path
// ends in one of the parts' names takes its colour; the ornament sits at
// `ornamentAt` (in the gear's space) scaled by `ornamentSize`.
void WearSkins(engine::GameObject& gear, const std::string& tool,
               std::initializer_list<TintedPart> parts, engine::Vector3 ornamentAt,
               float ornamentSize = 1.0f);

// The ring around the punch finish's mat: four posts and their ropes.
void BuildBoxingRing(engine::GameObject& parent, engine::Vector3 centre, float half);
// Three balls on a rack beside the bowling lane.
void BuildBallRack(engine::GameObject& parent, engine::Vector3 at);

// The ornament templates and the tools' previews; safe to call again.
void RegisterToolTemplates();

}  // namespace Content::Tools

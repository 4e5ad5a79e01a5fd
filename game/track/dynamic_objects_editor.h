#pragma once
// Groups of points placed by the level designer, each group with one
// template. Streamed groups fill a point with a copy of their template when
// the player's character comes near it, so a long level need not hold every
// decoration or pickup from the start; fixed groups fill all their points at
// once when Respawn() is called.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace HC::Core {

struct DynamicPoint {
    // World position.
    engine::Vector3 point;
    // Filled already.
    bool done = false;
};

struct DynamicObjectGroup {
    std::vector<DynamicPoint> dynamicPoints;
    // Name of the template copied at the points.
    std::string template_;
    // Colour of the points in the design-time drawing.
    engine::Color pointColor = engine::Color::white();
    // Above 0: streamed, a point is filled once the character is closer than
    // this. Exactly 0: fixed, filled only by Respawn().
    float dynamicLoadDistance = 0.0f;
};

class DynamicObjectsEditor : public engine::Cloneable<DynamicObjectsEditor> {
  public:
    // The group the design-time point tool edits; unused in play.
    int EditGroup = 0;
    std::vector<DynamicObjectGroup> groups;

    void Update() override { DynamicSpawn(); }

    // Fills the pending points of streamed groups that the character has come near.
    void DynamicSpawn();
    // Fills every point of every fixed group; each call makes a new set of copies.
    void Respawn();
};

}  // namespace HC::Core

/*
 * Gives the layer numbers their names, so that masks built by name, like the trainers' mask for
 * "Player", select layer 10.
 */
#include "game/gameplay/game_layers.h"

#include "engine/core/layers.h"

namespace GameLayers {
void Setup() {
    engine::Layers::SetName(Floor, "Floor");
    engine::Layers::SetName(Wall, "Wall");
    engine::Layers::SetName(Player, "Player");
    engine::Layers::SetName(Body, "Body");
    engine::Layers::SetName(Obstacle, "Obstacle");
    engine::Layers::SetName(Food, "Food");
    engine::Layers::SetName(Trainer, "Trainer");
}
}  // namespace GameLayers

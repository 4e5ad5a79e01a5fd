#pragma once
// The boxes of the reward games: the roulette's lucky box (violet, a golden
// ribbon, a big bow and stars) and the gifts' box (pink with a lid that flies
// off, the walls that fold away when it opens).

#include <vector>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Content::Rewards {

struct BoxModel {
    engine::Transform* root = nullptr;
    engine::Transform* lid = nullptr;
    std::vector<engine::Transform*> walls;
};

BoxModel BuildLuckyBox(engine::GameObject& parent, engine::Vector3 at, float size);
BoxModel BuildGiftBox(engine::GameObject& parent, engine::Vector3 at, float size, uint32_t colour,
                      uint32_t ribbon);

}  // namespace Content::Rewards

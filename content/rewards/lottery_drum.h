#pragma once
// The lottery's drum: a transparent sphere on a golden stand, turning about
// its axle, with a wall of thin boxes just outside its skin that keeps the
// balls tumbling inside; the shards it bursts into; and the balls, clear
// shells round a core in a skin's colours.

#include <vector>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine
class UILottery;

namespace Content::Rewards {

inline constexpr float kDrumRadius = 3.2f;
inline constexpr float kBallRadius = 0.55f;

// Builds the drum, its shards and six balls on `stage` at `centre`, and
// fills the lottery's fields with them.
void BuildLotteryDrum(engine::GameObject& stage, engine::Vector3 centre, UILottery& lottery);

}  // namespace Content::Rewards

#pragma once
// Builds a reward game's 3-D stage: a root far from the level, its camera,
// a backdrop that fills the view with a soft two-colour gradient, and the
// stage's own floor glow.

#include <string>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine
class RewardStage;

namespace Content::Rewards {

// Stages stand one after another this far apart, far below the levels.
inline constexpr float kStageSpacing = 100.0f;
inline constexpr float kStageDepth = -3000.0f;

// The n-th stage of the scene, hidden; its objects go under the returned root.
RewardStage* BuildRewardStage(engine::Scene& scene, const std::string& name, int n,
                              engine::Color top, engine::Color bottom);

// The stage's view among a screen's widgets: a full-screen picture of what
// its camera draws, put first under `screen` so the screen's own widgets
// lie over it.
void AddStageView(RewardStage& stage, engine::Transform* screen);

}  // namespace Content::Rewards

#pragma once
// The figures' animations, keyed in code on their skeleton, and the
// controllers the game's triggers drive: the trainer idles on its toes,
// sprints at the runner ("_emptyRun") and kicks ("_kick"); a finish figure
// idles in its own way and flails once it is thrown ("_hit").

#include <initializer_list>
#include <memory>
#include <utility>

#include "content/figures/figure_model.h"
#include "engine/anim/clip.h"
#include "engine/anim/controller.h"

namespace Content::Figure {

using Clip = std::shared_ptr<engine::AnimationClip>;

struct Key {
    float time;
    engine::Vector3 euler;
};

void Rotate(engine::AnimationClip& clip, Bone bone, std::initializer_list<Key> keys);
// Hips heights over time, above or below the rest position `hips`.
void Bob(engine::AnimationClip& clip, engine::Vector3 hips,
         std::initializer_list<std::pair<float, float>> keys);
// A stride of `period` seconds: legs swing about x, the arms against them,
// the body bobs twice.
Clip Run(const char* name, engine::Vector3 hips, float swing, float spread, float sway,
         float period = 0.5f);

std::shared_ptr<const engine::AnimatorController> TrainerController(const Model& figure);

// How a finish figure waits: fists up like a boxer, or cheering.
enum class Idle { Guard, Cheer };
std::shared_ptr<const engine::AnimatorController> FigureController(const Model& figure, Idle idle);

}  // namespace Content::Figure

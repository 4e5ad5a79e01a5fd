#pragma once
// The people of the finish set-ups and the trainer on the track: skinned
// low-poly figures with a skeleton, their animations, and light ragdolls
// made of jointed bodies (hips, chest, head, arms, legs).

namespace engine {
class GameObject;
}
class Enemy;

namespace Content::Figures {

enum class Kind {
    Boxer,   // the punch finish's figure: a chubby boxer with gloves up
    Bowler,  // a small figure of the bowling finish's pin triangle
    Jumper,  // the figure the trampoline finish throws
};

// A finish figure under `root`, which gets the Enemy. Its bones are the
// light ragdoll's bodies, kinematic and animated until it is pushed; each
// weighs `mass`, so a push moves it as it would one body of that mass.
Enemy* BuildEnemy(engine::GameObject& root, Kind kind, float mass);

// The "Fitness Man" template's tree.
void BuildTrainer(engine::GameObject& root);

}  // namespace Content::Figures

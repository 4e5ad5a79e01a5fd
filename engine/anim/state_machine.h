#pragma once
// Engine-internal: the playback of one animator layer (the state playing, the
// state faded to) and its stepping through the layer's transitions.

#include <vector>

#include "engine/anim/controller.h"
#include "engine/anim/parameters.h"

namespace engine::anim {

struct StatePlayback {
    int state = -1;
    float normalizedTime = 0.0f;
    // Normalised time before this frame's advance: events between the two fire.
    float previousTime = 0.0f;
    // Entered since the last event pass, so an event at the entry time fires too.
    bool fresh = false;
};

struct LayerPlayback {
    StatePlayback current;
    StatePlayback next;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    float weight = 1.0f;

    bool inTransition() const { return next.state >= 0; }
    // Weight of the next state in the cross-fade, 0..1.
    float fade() const;
};

// A layer's names resolved once against its controller, so a frame compares
// no strings: each transition's destination state and its conditions'
// parameters, and each state's speed and blend parameters (-1: none).
struct StateKeys {
    int speedParameter = -1;
    int blendParameter = -1;
};

struct TransitionKeys {
    int destination = -1;
    std::vector<int> conditionParameters;
    // A bool or trigger the transition needs set (its first If condition on
    // one), or -1: most transitions wait on a trigger, and while it is clear
    // the transition is passed over without its other tests.
    int needsSet = -1;
};

struct LayerKeys {
    std::vector<StateKeys> states;
    // Per state, in the order of its transitions.
    std::vector<std::vector<TransitionKeys>> transitions;
    std::vector<TransitionKeys> anyState;
};

LayerKeys ResolveLayer(const AnimatorLayer& def, const ParameterTable& params);

// Seconds of one pass of a state at speed 1 (a blend tree: its children's
// lengths weighted by the blend).
float StateLength(const AnimatorState& state, const ParameterTable& params);
float StateSpeed(const AnimatorState& state, const ParameterTable& params);
bool StateLoops(const AnimatorState& state, const ParameterTable& params);

void EnterState(LayerPlayback& layer, int state, float normalizedTime);
void StartCrossFade(LayerPlayback& layer, int state, float duration, float normalizedTime);

// Advances the layer by dt seconds (already multiplied by the animator's
// speed), ends a finished cross-fade and takes at most one transition.
void StepLayer(const AnimatorLayer& def, const LayerKeys& keys, LayerPlayback& layer,
               ParameterTable& params, float dt);

// One clip to sample for a layer's pose.
struct ClipSample {
    const AnimationClip* clip = nullptr;
    // Unwrapped clip seconds now and before this frame.
    float time = 0.0f;
    float previousTime = 0.0f;
    bool fresh = false;
    float weight = 0.0f;
    // The clip whose events this state delivers (a blend's heaviest child).
    bool primary = false;
};

// Appends the weighted clips of the current state and of the state faded to.
void CollectSamples(const AnimatorLayer& def, const LayerKeys& keys, const LayerPlayback& layer,
                    const ParameterTable& params, std::vector<ClipSample>& out);

// Weights of a blend tree's children for a parameter value; they sum to 1.
void BlendWeights(const BlendTree1D& tree, float value, std::vector<float>& weights);

}  // namespace engine::anim

#pragma once
// The animator controller: plain data that content code builds once and that
// many animators share. It declares the parameters (triggers, bools, floats,
// ints) and the layers; each layer is a state machine of states playing a
// clip or a one-dimensional blend of clips, with transitions guarded by
// conditions on the parameters. States and layers live in deques so the
// references the builder helpers return stay valid while more are added.
// Build a controller completely before handing it to animators; an animator
// that sees later changes needs Rebind().

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,        // bool true or trigger set
    IfNot,     // bool false
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int different from the threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string destination;
    // Every condition must hold; triggers among them are consumed when the
    // transition is taken.
    std::vector<AnimatorCondition> conditions;
    // Cross-fade length in seconds; 0 switches at once.
    float duration = 0.1f;
    // When set, the transition waits until the source state's normalised time
    // passes exitTime (for exitTime < 1 on a looping state: each loop).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Normalised time the destination starts at.
    float offset = 0.0f;
    // Any-state transitions only: may restart the state already playing.
    bool canTransitionToSelf = false;

    AnimatorTransition& When(AnimatorConditionMode mode, std::string parameter,
                             float threshold = 0.0f);
    AnimatorTransition& WithDuration(float seconds);
    AnimatorTransition& WithExitTime(float normalizedTime);
};

// One child of a one-dimensional blend: the clip wins fully at its threshold
// and blends linearly with its neighbours in between.
struct BlendTreeChild {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0.0f;
    float timeScale = 1.0f;
};

struct BlendTree1D {
    std::string parameter;
    // Kept in ascending threshold order by AddChild.
    std::vector<BlendTreeChild> children;
    void AddChild(std::shared_ptr<const AnimationClip> clip, float threshold,
                  float timeScale = 1.0f);
};

struct AnimatorState {
    std::string name;
    // A state plays its clip, or its blend tree when that has children.
    std::shared_ptr<const AnimationClip> clip;
    BlendTree1D blendTree;
    float speed = 1.0f;
    // A float parameter multiplying speed, if named.
    std::string speedParameter;
    std::vector<AnimatorTransition> transitions;

    AnimatorTransition& AddTransition(std::string destination, float duration = 0.1f);
};

enum class AnimatorLayerBlending { Override, Additive };

struct AnimatorLayer {
    std::string name;
    // The base layer (index 0) always plays at full weight.
    float defaultWeight = 1.0f;
    AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
    std::deque<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    // Entered first; the first state when empty.
    std::string defaultState;

    AnimatorState& AddState(std::string stateName,
                            std::shared_ptr<const AnimationClip> clip = nullptr);
    AnimatorTransition& AddAnyStateTransition(std::string destination, float duration = 0.1f);
    int FindState(std::string_view stateName) const;
    int defaultStateIndex() const;
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::deque<AnimatorLayer> layers;

    // The reference is valid until the next AddParameter.
    AnimatorParameter& AddParameter(std::string parameterName, AnimatorParameterType type);
    AnimatorLayer& AddLayer(std::string layerName, float defaultWeight = 1.0f,
                            AnimatorLayerBlending blending = AnimatorLayerBlending::Override);
    int FindParameter(std::string_view parameterName) const;
    int FindLayer(std::string_view layerName) const;
};

}  // namespace engine

/*
 * Fills in controller data and looks it up by name. The methods that add a state, transition,
 * parameter or layer append it and return a reference, so the caller can finish it in place, for
 * transitions by chaining When, WithDuration and WithExitTime. The Find methods scan in order and
 * return the index of the first match, or -1.
 */
#include "engine/anim/controller.h"

#include <algorithm>

namespace engine {

AnimatorTransition& AnimatorTransition::When(AnimatorConditionMode mode, std::string parameter,
                                             float threshold) {
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::WithDuration(float seconds) {
    duration = seconds;
    return *this;
}

AnimatorTransition& AnimatorTransition::WithExitTime(float normalizedTime) {
    // exitTime counts only while this flag is set, so both are set together.
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

void BlendTree1D::AddChild(std::shared_ptr<const AnimationClip> clip, float threshold,
                           float timeScale) {
    // Keeps thresholds ascending whatever the call order: adding 4 to 0, 2 and 6 places it before
    // 6. An equal threshold goes after the existing one.
    auto pos = std::upper_bound(children.begin(), children.end(), threshold,
                                [](float t, const BlendTreeChild& c) { return t < c.threshold; });
    children.insert(pos, BlendTreeChild{std::move(clip), threshold, timeScale});
}

AnimatorTransition& AnimatorState::AddTransition(std::string destination, float duration) {
    AnimatorTransition t;
    t.destination = std::move(destination);
    t.duration = duration;
    // Transitions sit in a vector, so the returned reference is good only until the next one is
    // added to this state.
    transitions.push_back(std::move(t));
    return transitions.back();
}

AnimatorState& AnimatorLayer::AddState(std::string stateName,
                                       std::shared_ptr<const AnimationClip> clip) {
    AnimatorState s;
    s.name = std::move(stateName);
    s.clip = std::move(clip);
    // A deque does not move its elements on push_back, so references to earlier states stay valid.
    states.push_back(std::move(s));
    return states.back();
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(std::string destination, float duration) {
    AnimatorTransition t;
    t.destination = std::move(destination);
    t.duration = duration;
    anyStateTransitions.push_back(std::move(t));
    return anyStateTransitions.back();
}

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorLayer::defaultStateIndex() const {
    if (states.empty()) return -1;
    int found = defaultState.empty() ? 0 : FindState(defaultState);
    // A defaultState that matches nothing falls back to the first state, so -1 means only that the
    // layer has no states.
    return found < 0 ? 0 : found;
}

AnimatorParameter& AnimatorController::AddParameter(std::string parameterName,
                                                    AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = std::move(parameterName);
    p.type = type;
    // The default values are left at zero or false; the caller changes them through the returned
    // reference.
    parameters.push_back(std::move(p));
    return parameters.back();
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName, float defaultWeight,
                                            AnimatorLayerBlending blending) {
    AnimatorLayer l;
    l.name = std::move(layerName);
    l.defaultWeight = defaultWeight;
    l.blending = blending;
    layers.push_back(std::move(l));
    return layers.back();
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

}  // namespace engine

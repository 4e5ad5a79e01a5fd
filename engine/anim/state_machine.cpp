/*
 * Steps one animator layer through its states and lists the clips to sample for it. ResolveLayer
 * turns names into indices first; its keys run parallel to the definition's vectors, so they must
 * be resolved again when states, transitions or parameters are reordered. StepLayer then advances
 * the playing state and the one fading in, closes a finished cross-fade and looks for a
 * transition, any-state ones before the state's own. CollectSamples reads what the step left
 * behind and leaves the layer unchanged. Normalised time counts whole passes without wrapping,
 * which the exit times rely on.
 */
#include "engine/anim/state_machine.h"

#include <cmath>

namespace engine::anim {

namespace {

// Advance counts a length up to this as one second, so a state without a clip still moves on and
// can reach an exit time, with no division by zero.
constexpr float kMinLength = 1e-6f;

bool UsesBlendTree(const AnimatorState& s) {
    return !s.blendTree.children.empty();
}

// Ties go to the lower index: {0.5, 0.5} gives 0. An empty vector gives 0 too, so callers check
// UsesBlendTree before indexing with it.
int HeaviestChild(const std::vector<float>& weights) {
    int best = 0;
    for (size_t i = 1; i < weights.size(); ++i)
        if (weights[i] > weights[best]) best = static_cast<int>(i);
    return best;
}

StateKeys KeysOf(const AnimatorState& s, const ParameterTable& params) {
    StateKeys keys;
    if (!s.speedParameter.empty())
        keys.speedParameter = params.Find(s.speedParameter, AnimatorParameterType::Float);
    keys.blendParameter = params.Find(s.blendTree.parameter, AnimatorParameterType::Float);
    return keys;
}

TransitionKeys KeysOf(const AnimatorTransition& t, const AnimatorLayer& def,
                      const ParameterTable& params) {
    TransitionKeys keys;
    keys.destination = def.FindState(t.destination);
    for (const AnimatorCondition& c : t.conditions) {
        int i = params.Find(c.parameter);
        keys.conditionParameters.push_back(i);
        // Such a condition holds exactly when the value is set.
        bool onSwitch = params.Find(c.parameter, AnimatorParameterType::Trigger) >= 0 ||
                        params.Find(c.parameter, AnimatorParameterType::Bool) >= 0;
        if (keys.needsSet < 0 && i >= 0 && onSwitch && c.mode == AnimatorConditionMode::If)
            keys.needsSet = i;
    }
    return keys;
}

float BlendValue(const StateKeys& keys, const ParameterTable& params) {
    return keys.blendParameter >= 0 ? params.floatValue(keys.blendParameter) : 0.0f;
}

float Length(const AnimatorState& s, const StateKeys& keys, const ParameterTable& params) {
    if (!UsesBlendTree(s)) return s.clip ? s.clip->length() : 0.0f;
    // Kept between calls to spare an allocation; BlendWeights resizes and refills it, so no old
    // weight carries over.
    thread_local std::vector<float> weights;
    BlendWeights(s.blendTree, BlendValue(keys, params), weights);
    float length = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i) {
        const BlendTreeChild& child = s.blendTree.children[i];
        // A skipped child adds no time and the other weights are not scaled up for it. Otherwise
        // 0.25 of a 2 s clip at scale 1 and 0.75 of a 1 s clip at scale 2 give 0.5 + 0.375 = 0.875
        // s.
        if (!child.clip || child.timeScale <= 0.0f) continue;
        length += weights[i] * child.clip->length() / child.timeScale;
    }
    return length;
}

float Speed(const AnimatorState& s, const StateKeys& keys, const ParameterTable& params) {
    float speed = s.speed;
    if (keys.speedParameter >= 0) speed *= params.floatValue(keys.speedParameter);
    return speed;
}

bool Loops(const AnimatorState& s, const StateKeys& keys, const ParameterTable& params) {
    if (!UsesBlendTree(s)) return s.clip && s.clip->loop;
    thread_local std::vector<float> weights;
    BlendWeights(s.blendTree, BlendValue(keys, params), weights);
    // The heaviest child alone decides, so the answer can change as the blend parameter moves.
    const auto& clip = s.blendTree.children[HeaviestChild(weights)].clip;
    return clip && clip->loop;
}

void Advance(const AnimatorState& s, const StateKeys& keys, StatePlayback& p,
             const ParameterTable& params, float dt) {
    // Saved before the step, since exit times and events look at the span between the two. With dt
    // 0.5, speed 1 and a 2 s state that span is 0.25.
    p.previousTime = p.normalizedTime;
    float length = Length(s, keys, params);
    p.normalizedTime += dt * Speed(s, keys, params) / (length > kMinLength ? length : 1.0f);
}

// Exit time on a looping state below 1 gates each loop; otherwise it is a
// point the state has to have reached.
bool ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, const StateKeys& keys,
                     const StatePlayback& p, const ParameterTable& params) {
    if (!t.hasExitTime) return true;
    // Passes on the frame that crosses the exit point. With exitTime 0.75, going from 1.7 to 1.8
    // compares floor(1.05) = 1 with floor(0.95) = 0 and passes; 1.8 to 1.9 does not. The first
    // test rejects crossings below the first exit point, such as -0.3 to -0.2 after a negative
    // offset.
    if (t.exitTime < 1.0f && Loops(s, keys, params))
        return p.normalizedTime >= t.exitTime &&
               std::floor(p.normalizedTime - t.exitTime) > std::floor(p.previousTime - t.exitTime);
    return p.normalizedTime >= t.exitTime;
}

// A transition waiting on a bool or trigger that is clear. Passes would find
// that too; as every one of its tests only reads, this one may go first.
bool Waiting(const TransitionKeys& tk, const ParameterTable& params) {
    return tk.needsSet >= 0 && !params.boolValue(tk.needsSet);
}

bool Passes(const AnimatorTransition& t, const TransitionKeys& tk, const AnimatorLayer& def,
            const LayerKeys& keys, const LayerPlayback& layer, const ParameterTable& params) {
    const int current = layer.current.state;
    // The exit time is measured on the current state, even for an any-state transition tried in
    // the middle of a cross-fade.
    if (current >= 0 &&
        !ExitTimeReached(t, def.states[current], keys.states[current], layer.current, params))
        return false;
    for (size_t i = 0; i < t.conditions.size(); ++i)
        if (!params.Holds(t.conditions[i], tk.conditionParameters[i])) return false;
    return true;
}

void Take(const AnimatorTransition& t, const TransitionKeys& tk, LayerPlayback& layer,
          ParameterTable& params) {
    const int destination = tk.destination;
    // Done here and not in Passes, so a candidate that fails a test leaves the triggers for the
    // next one.
    params.ConsumeTriggers(t.conditions, tk.conditionParameters);
    // Interrupting a cross-fade continues from whichever side dominates.
    if (layer.inTransition()) {
        // 0.3 s into a 0.5 s fade is 0.6, so the incoming state becomes current with its time
        // kept. The weaker side is dropped at once.
        if (layer.fade() >= 0.5f) layer.current = layer.next;
        layer.next = {};
    }
    if (t.duration <= 0.0f || layer.current.state < 0)
        EnterState(layer, destination, t.offset);
    else
        StartCrossFade(layer, destination, t.duration, t.offset);
}

bool TryAnyState(const AnimatorLayer& def, const LayerKeys& keys, LayerPlayback& layer,
                 ParameterTable& params) {
    for (size_t i = 0; i < def.anyStateTransitions.size(); ++i) {
        const AnimatorTransition& t = def.anyStateTransitions[i];
        const TransitionKeys& tk = keys.anyState[i];
        int dest = tk.destination;
        if (dest < 0) continue;
        // Testing the next state too keeps a bool that stays set from restarting the same fade
        // step after step. Outside a fade next.state is -1 and cannot match, as dest is at least 0
        // here.
        if (!t.canTransitionToSelf && (dest == layer.current.state || dest == layer.next.state))
            continue;
        if (Waiting(tk, params) || !Passes(t, tk, def, keys, layer, params)) continue;
        Take(t, tk, layer, params);
        return true;
    }
    return false;
}

void TryStateTransitions(const AnimatorLayer& def, const LayerKeys& keys, LayerPlayback& layer,
                         ParameterTable& params) {
    // A state's own transitions wait for the end of the cross-fade; only any-state ones interrupt
    // it.
    if (layer.current.state < 0 || layer.inTransition()) return;
    const std::vector<AnimatorTransition>& transitions =
        def.states[layer.current.state].transitions;
    const std::vector<TransitionKeys>& transitionKeys = keys.transitions[layer.current.state];
    for (size_t i = 0; i < transitions.size(); ++i) {
        const TransitionKeys& tk = transitionKeys[i];
        if (tk.destination < 0 || Waiting(tk, params) ||
            !Passes(transitions[i], tk, def, keys, layer, params))
            continue;
        Take(transitions[i], tk, layer, params);
        return;
    }
}

void AppendState(const AnimatorState& s, const StateKeys& keys, const StatePlayback& p,
                 float weight, const ParameterTable& params, std::vector<ClipSample>& out) {
    // Weightless samples still come along: a state entered at the start of a
    // cross-fade delivers its first events.
    if (!UsesBlendTree(s)) {
        if (!s.clip) return;
        float len = s.clip->length();
        out.push_back(
            {s.clip.get(), p.normalizedTime * len, p.previousTime * len, p.fresh, weight, true});
        return;
    }
    thread_local std::vector<float> weights;
    BlendWeights(s.blendTree, BlendValue(keys, params), weights);
    int heaviest = HeaviestChild(weights);
    for (size_t i = 0; i < weights.size(); ++i) {
        const BlendTreeChild& child = s.blendTree.children[i];
        // A heaviest child without a clip is skipped as well, and then this state has no primary
        // sample.
        if (!child.clip || (weights[i] <= 0.0f && static_cast<int>(i) != heaviest)) continue;
        // Children share one normalised time, which keeps their phases aligned: at 0.5, clips of 1
        // s and 2 s are sampled at 0.5 s and 1 s.
        float len = child.clip->length();
        out.push_back({child.clip.get(), p.normalizedTime * len, p.previousTime * len, p.fresh,
                       weight * weights[i], static_cast<int>(i) == heaviest});
    }
}

}  // namespace

float LayerPlayback::fade() const {
    if (!inTransition()) return 0.0f;
    if (fadeDuration <= 0.0f) return 1.0f;
    float f = fadeElapsed / fadeDuration;
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

// Expects thresholds in ascending order and clamps values outside them to the end child. With
// thresholds 0, 2, 6 a value of 3 lies a quarter of the way from 2 to 6, giving 0, 0.75, 0.25.
// With 0, 2, 2, 4 a value of 2 stops at the first pair and gives the first twin the full weight.
void BlendWeights(const BlendTree1D& tree, float value, std::vector<float>& weights) {
    const auto& c = tree.children;
    weights.assign(c.size(), 0.0f);
    if (c.empty()) return;
    if (value <= c.front().threshold) {
        weights.front() = 1.0f;
        return;
    }
    if (value >= c.back().threshold) {
        weights.back() = 1.0f;
        return;
    }
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        float lo = c[i].threshold, hi = c[i + 1].threshold;
        if (value < lo || value > hi) continue;
        float t = hi > lo ? (value - lo) / (hi - lo) : 0.0f;
        weights[i] = 1.0f - t;
        weights[i + 1] = t;
        return;
    }
}

LayerKeys ResolveLayer(const AnimatorLayer& def, const ParameterTable& params) {
    LayerKeys keys;
    for (const AnimatorState& s : def.states) {
        keys.states.push_back(KeysOf(s, params));
        // Added even for a state without transitions, so that transitions[i] belongs to states[i].
        std::vector<TransitionKeys>& transitions = keys.transitions.emplace_back();
        for (const AnimatorTransition& t : s.transitions)
            transitions.push_back(KeysOf(t, def, params));
    }
    for (const AnimatorTransition& t : def.anyStateTransitions)
        keys.anyState.push_back(KeysOf(t, def, params));
    return keys;
}

// Resolves the state's names on each call, so it needs no LayerKeys but pays for the lookups.
float StateLength(const AnimatorState& s, const ParameterTable& params) {
    return Length(s, KeysOf(s, params), params);
}

float StateSpeed(const AnimatorState& s, const ParameterTable& params) {
    return Speed(s, KeysOf(s, params), params);
}

bool StateLoops(const AnimatorState& s, const ParameterTable& params) {
    return Loops(s, KeysOf(s, params), params);
}

void EnterState(LayerPlayback& layer, int state, float normalizedTime) {
    // Both times start equal, so the part of the clip before the entry point does not count as
    // played.
    layer.current = {state, normalizedTime, normalizedTime, true};
    layer.next = {};
    layer.fadeDuration = layer.fadeElapsed = 0.0f;
}

void StartCrossFade(LayerPlayback& layer, int state, float duration, float normalizedTime) {
    if (layer.current.state < 0 || duration <= 0.0f) {
        EnterState(layer, state, normalizedTime);
        return;
    }
    // Replaces a fade target already there while current stays; Take settles which side survives
    // before it calls this.
    layer.next = {state, normalizedTime, normalizedTime, true};
    layer.fadeDuration = duration;
    layer.fadeElapsed = 0.0f;
}

void StepLayer(const AnimatorLayer& def, const LayerKeys& keys, LayerPlayback& layer,
               ParameterTable& params, float dt) {
    // Covers a layer not started yet (-1) and an index beyond the definition's states.
    if (layer.current.state < 0 || layer.current.state >= static_cast<int>(def.states.size())) {
        int first = def.defaultStateIndex();
        if (first < 0) return;
        EnterState(layer, first, 0.0f);
    }
    Advance(def.states[layer.current.state], keys.states[layer.current.state], layer.current,
            params, dt);
    if (layer.inTransition()) {
        Advance(def.states[layer.next.state], keys.states[layer.next.state], layer.next, params,
                dt);
        layer.fadeElapsed += dt;
        if (layer.fadeElapsed >= layer.fadeDuration) {
            // The incoming state was advanced above, so it moves over with this frame's time span
            // and its fresh flag, and its events are not lost.
            layer.current = layer.next;
            layer.next = {};
            layer.fadeDuration = layer.fadeElapsed = 0.0f;
        }
    }
    // Comes after the advance, so exit times see this frame's span. A state entered here is first
    // advanced in the next step.
    if (!TryAnyState(def, keys, layer, params)) TryStateTransitions(def, keys, layer, params);
}

void CollectSamples(const AnimatorLayer& def, const LayerKeys& keys, const LayerPlayback& layer,
                    const ParameterTable& params, std::vector<ClipSample>& out) {
    if (layer.current.state < 0) return;
    // Zero outside a cross-fade, which gives the current state full weight; at 0.25 the two sides
    // get 0.75 and 0.25. The layer's own weight is not applied here.
    float f = layer.fade();
    const int current = layer.current.state, next = layer.next.state;
    AppendState(def.states[current], keys.states[current], layer.current, 1.0f - f, params, out);
    if (layer.inTransition())
        AppendState(def.states[next], keys.states[next], layer.next, f, params, out);
}

}  // namespace engine::anim

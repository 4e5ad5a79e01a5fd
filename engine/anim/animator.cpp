/*
 * Keeps an animator's playback data and advances it step by step. SetController rebuilds that data
 * from a shared controller; the parameter setters, Play and CrossFade then change it between
 * steps. Step advances the layers, gathers their clip samples, writes the pose and last of all
 * raises the events passed on the way. The controller is only read here, so animators can share
 * one while each has its own parameter values and layers.
 */
#include "engine/anim/animator.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/animator_registry.h"
#include "engine/anim/parameters.h"
#include "engine/anim/pose.h"
#include "engine/anim/state_machine.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietAnimator = Runtime::DeclareQuiet(typeid(Animator));

// layers, keys and blends run parallel to the controller's layers: index i means the same layer in
// all of them.
struct Animator::Impl {
    std::shared_ptr<const AnimatorController> controller;
    anim::ParameterTable params;
    std::vector<anim::LayerPlayback> layers;
    std::vector<anim::LayerKeys> keys;
    anim::PoseBinding pose;
    // Per layer, what it blends this frame.
    std::vector<anim::LayerBlend> blends;
    std::vector<AnimationEvent> pendingEvents;

    void Reset() {
        // The table keeps a bare pointer to the controller, so it must be reset with every
        // controller change, and before ResolveKeys, which passes it on.
        params.Reset(controller.get());
        layers.clear();
        pose.Clear();
        ResolveKeys();
        if (!controller) return;
        layers.resize(controller->layers.size());
        for (size_t i = 0; i < layers.size(); ++i) {
            const AnimatorLayer& def = controller->layers[i];
            layers[i].weight = i == 0 ? 1.0f : def.defaultWeight;
            int first = def.defaultStateIndex();
            if (first >= 0) anim::EnterState(layers[i], first, 0.0f);
        }
    }

    void ResolveKeys() {
        keys.clear();
        if (!controller) return;
        for (const AnimatorLayer& def : controller->layers)
            keys.push_back(anim::ResolveLayer(def, params));
    }

    bool ValidLayer(int layer) const {
        return layer >= 0 && layer < static_cast<int>(layers.size());
    }

    // The layer a Play or CrossFade addresses, with the state's index there.
    bool Resolve(std::string_view stateName, int& layer, int& state) const {
        if (!controller) return false;
        if (layer >= 0) {
            if (!ValidLayer(layer)) return false;
            state = controller->layers[layer].FindState(stateName);
            return state >= 0;
        }
        // A negative layer takes the lowest one that has the state: if layers 1 and 2 both have
        // it, layer comes back as 1. When nothing matches, layer stays negative and must not be
        // used as an index.
        for (size_t i = 0; i < controller->layers.size(); ++i) {
            state = controller->layers[i].FindState(stateName);
            if (state >= 0) {
                layer = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }

    AnimatorStateInfo Info(int layer, const anim::StatePlayback& p) const {
        AnimatorStateInfo info;
        if (!controller || p.state < 0) return info;
        const AnimatorState& s = controller->layers[layer].states[p.state];
        info.name = s.name;
        info.normalizedTime = p.normalizedTime;
        info.length = anim::StateLength(s, params);
        info.speed = anim::StateSpeed(s, params);
        info.loop = anim::StateLoops(s, params);
        return info;
    }

    void CollectEvents(const anim::ClipSample& s) {
        const AnimationClip& clip = *s.clip;
        if (clip.events().empty() || s.time < s.previousTime) return;
        float len = clip.length();
        // The start is left out and the end included, so an event exactly on one step's end is not
        // raised again by a step that starts there. A fresh sample includes its start too, or an
        // event at time 0 would be lost on entering a state.
        auto passes = [&](float t) {
            return (s.fresh ? t >= s.previousTime : t > s.previousTime) && t <= s.time;
        };
        // Without repeats the times compare directly; a zero length must not reach the divisions
        // below.
        if (!clip.loop || len <= 0.0f) {
            for (const AnimationEvent& e : clip.events())
                if (passes(e.time)) pendingEvents.push_back(e);
            return;
        }
        // A long frame may pass an event several times; a few loops are plenty.
        long first = static_cast<long>(std::floor(s.previousTime / len));
        long last = std::min(static_cast<long>(std::floor(s.time / len)), first + 4);
        // Pass k shifts the events by k lengths. With length 2, previousTime 1.5 and time 4.5, k
        // runs from 0 to 2, and an event at 1 is tried at 1, 3 and 5; just 3 lies in the range, so
        // it is queued once.
        for (long k = first; k <= last; ++k)
            for (const AnimationEvent& e : clip.events())
                if (passes(e.time + static_cast<float>(k) * len)) pendingEvents.push_back(e);
    }
};

Animator::Animator() : impl_(std::make_unique<Impl>()) {}

Animator::Animator(const Animator& other)
    : Component(other),
      updateMode(other.updateMode),
      speed(other.speed),
      impl_(std::make_unique<Impl>()) {
    // Going through SetController gives the copy its own parameter values and layers. The
    // listeners of onAnimationEvent are not carried over.
    SetController(other.impl_->controller);
}

Animator::~Animator() {
    // The registry holds bare pointers, so a destroyed animator must leave it; if OnDisable
    // already removed it, this does nothing.
    anim::UnregisterAnimator(this);
}

std::unique_ptr<Component> Animator::Clone() const {
    return std::make_unique<Animator>(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    impl_->controller = std::move(controller);
    impl_->Reset();
}

const std::shared_ptr<const AnimatorController>& Animator::controller() const {
    return impl_->controller;
}

void Animator::SetTrigger(std::string_view name) {
    // Triggers are stored as bools, but the typed lookup keeps them apart: SetBool cannot raise a
    // trigger.
    int i = impl_->params.Find(name, AnimatorParameterType::Trigger);
    if (i >= 0) impl_->params.SetBool(i, true);
}

void Animator::ResetTrigger(std::string_view name) {
    int i = impl_->params.Find(name, AnimatorParameterType::Trigger);
    if (i >= 0) impl_->params.SetBool(i, false);
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = impl_->params.Find(name, AnimatorParameterType::Bool);
    if (i >= 0) impl_->params.SetBool(i, value);
}

bool Animator::GetBool(std::string_view name) const {
    int i = impl_->params.Find(name, AnimatorParameterType::Bool);
    return i >= 0 && impl_->params.boolValue(i);
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = impl_->params.Find(name, AnimatorParameterType::Float);
    if (i >= 0) impl_->params.SetFloat(i, value);
}

float Animator::GetFloat(std::string_view name) const {
    int i = impl_->params.Find(name, AnimatorParameterType::Float);
    return i >= 0 ? impl_->params.floatValue(i) : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = impl_->params.Find(name, AnimatorParameterType::Int);
    if (i >= 0) impl_->params.SetInt(i, value);
}

int Animator::GetInteger(std::string_view name) const {
    int i = impl_->params.Find(name, AnimatorParameterType::Int);
    return i >= 0 ? impl_->params.intValue(i) : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return impl_->params.Find(name) >= 0;
}

int Animator::layerCount() const {
    return static_cast<int>(impl_->layers.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return impl_->controller ? impl_->controller->FindLayer(layerName) : -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Layer 0 is refused because Step blends it at 1 whatever is stored. A weight of 1.5 becomes
    // 1, and -0.2 becomes 0.
    if (impl_->ValidLayer(layer) && layer > 0)
        impl_->layers[layer].weight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
}

float Animator::GetLayerWeight(int layer) const {
    return impl_->ValidLayer(layer) ? impl_->layers[layer].weight : 0.0f;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int state = -1;
    if (impl_->Resolve(stateName, layer, state))
        anim::EnterState(impl_->layers[layer], state, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer,
                         float normalizedTime) {
    int state = -1;
    if (!impl_->Resolve(stateName, layer, state)) return;
    anim::LayerPlayback& l = impl_->layers[layer];
    // A fade under way is settled first, in favour of the state that shows more: at fade 0.7 next
    // becomes current, at 0.3 current stays and next is dropped. The new fade starts from the one
    // kept.
    if (l.inTransition()) {
        if (l.fade() >= 0.5f) l.current = l.next;
        l.next = {};
    }
    anim::StartCrossFade(l, state, duration, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!impl_->ValidLayer(layer)) return {};
    return impl_->Info(layer, impl_->layers[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!impl_->ValidLayer(layer)) return {};
    return impl_->Info(layer, impl_->layers[layer].next);
}

bool Animator::IsInTransition(int layer) const {
    return impl_->ValidLayer(layer) && impl_->layers[layer].inTransition();
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    return impl_->controller && impl_->ValidLayer(layer) &&
           impl_->controller->layers[layer].FindState(stateName) >= 0;
}

// Playback positions and parameter values are kept. The keys are refreshed even without a game
// object; the pose needs one to bind to.
void Animator::Rebind() {
    impl_->ResolveKeys();
    if (impl_->controller && gameObject()) impl_->pose.Bind(*transform(), *impl_->controller);
}

void Animator::Step(float deltaTime) {
    Impl& m = *impl_;
    if (!m.controller || !gameObject()) return;
    // Reset clears the pose, so the first step after a controller change binds it here.
    if (!m.pose.bound()) Rebind();
    // Only the event listeners at the end run the game's code, and they come
    // after the last read of the controller: nothing can replace it before,
    // so it is read through the animator's own pointer, not a counted copy.
    const AnimatorController& controller = *m.controller;
    float dt = deltaTime * speed;
    for (size_t i = 0; i < m.layers.size(); ++i)
        anim::StepLayer(controller.layers[i], m.keys[i], m.layers[i], m.params, dt);

    m.blends.resize(m.layers.size());
    for (size_t i = 0; i < m.layers.size(); ++i) {
        anim::LayerPlayback& layer = m.layers[i];
        const AnimatorLayer& def = controller.layers[i];
        anim::LayerBlend& blend = m.blends[i];
        blend.blending = def.blending;
        blend.weight = i == 0 ? 1.0f : layer.weight;
        blend.samples.clear();
        anim::CollectSamples(def, m.keys[i], layer, m.params, blend.samples);
        // A layer at weight 0 still advances and is sampled, but its events are dropped, not saved
        // for later. Samples that are not primary go into the pose without raising events.
        if (blend.weight > 0.0f)
            for (const anim::ClipSample& s : blend.samples)
                if (s.primary) m.CollectEvents(s);
        // Cleared only after the samples are taken, as freshness lets an event at the very start
        // through once.
        layer.current.fresh = layer.next.fresh = false;
    }
    m.pose.Pose(m.blends);
    m.pose.Apply();

    if (m.pendingEvents.empty()) return;
    std::vector<AnimationEvent> events;
    // The queue is emptied before listeners run, so one that calls Step does not have these events
    // raised twice. The list holds copies, which outlive a controller that a listener replaces.
    events.swap(m.pendingEvents);
    for (const AnimationEvent& e : events)
        onAnimationEvent.Invoke(e);
}

void Animator::OnEnable() {
    anim::RegisterAnimator(this);
}

void Animator::OnDisable() {
    anim::UnregisterAnimator(this);
}

}  // namespace engine

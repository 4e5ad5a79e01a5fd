#pragma once
// The animator: plays an AnimatorController on the object it sits on. Each
// frame (the runtime's animation phase) it advances the state machine of
// every layer by the frame time, takes the transitions whose conditions hold,
// samples the playing clips, blends states, cross-fades and layers, and
// writes the local transforms of the children the clips address by path.
// A disabled animator is not stepped, so its objects keep their pose.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    // Empty when the layer plays nothing.
    std::string name;
    // Grows past 1 as the state keeps playing; its fraction is the loop position.
    float normalizedTime = 0.0f;
    // Seconds of one pass at speed 1.
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Component {
  public:
    Animator();
    // Copies the set-up (controller, update mode, speed); playback starts afresh.
    Animator(const Animator& other);
    ~Animator() override;
    std::unique_ptr<Component> Clone() const override;

    // Resets parameters to their defaults and every layer to its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const;

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Multiplies the speed of every state and cross-fade.
    float speed = 1.0f;

    // Parameters. Unknown names and parameters of another type are ignored
    // (getters return the type's zero). A trigger stays set until a
    // transition consumes it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Layers: the base layer (0) always plays at full weight; the others
    // blend over the layers below them by their weight (0..1).
    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Jumps to a state (layer -1: the first layer that has it), cancelling
    // any cross-fade. Unknown states are ignored.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    // Fades from the current state to another over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration, int layer = -1,
                   float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded to; empty when not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::string_view stateName) const;

    // Raised for each clip event that playback passes on a layer with weight.
    Event<const AnimationEvent&> onAnimationEvent;

    // Binds the clips' paths to the children again (after the hierarchy
    // changed) and takes their current local transforms as the rest pose;
    // finds the states and parameters the controller names again.
    void Rebind();
    // Advances by `deltaTime` seconds and writes the pose now. The runtime
    // calls it for every enabled animator; tests and tools may call it too.
    void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

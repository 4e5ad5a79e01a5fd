#pragma once
// Engine-internal: the transforms an animator drives. Binding resolves every
// path its controller's clips name to a child of the animated object and
// keeps that child's local transform as its rest pose; evaluation blends the
// layers' clips over the rest pose and writes the result.

#include <unordered_map>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/anim/state_machine.h"
#include "engine/core/object.h"

namespace engine::anim {

struct LocalPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};

class PoseBinding {
  public:
    void Bind(Transform& root, const AnimatorController& controller);
    void Clear();
    bool bound() const { return bound_; }

    // Starts a frame's pose at the rest pose.
    void BeginPose();
    // Blends one layer's weighted clip samples over the pose so far.
    void AddLayer(int layer, AnimatorLayerBlending blending, float weight,
                  const std::vector<ClipSample>& samples);
    // Writes the pose to the bound transforms (only the parts the clips animate).
    void Apply();

  private:
    struct Channel {
        Ref<GameObject> target;
        unsigned mask = 0;
        LocalPose rest;
    };
    int ChannelFor(Transform& root, const std::string& path);
    void BindClip(Transform& root, const AnimationClip* clip, int layer);
    void Accumulate(const ClipSample& sample, const std::vector<unsigned>& layerMask);
    void FillRest(float weight, const std::vector<unsigned>& layerMask);

    bool bound_ = false;
    std::vector<Channel> channels_;
    std::unordered_map<std::string, int> channelByPath_;
    // Per layer and channel: the parts some clip of that layer animates.
    std::vector<std::vector<unsigned>> layerMasks_;
    // Per clip: the channel of each of its curves.
    std::unordered_map<const AnimationClip*, std::vector<int>> clipChannels_;

    // Scratch of the frame.
    std::vector<LocalPose> pose_;
    std::vector<Vector3> accPosition_, accScale_;
    std::vector<Vector4> accRotation_;
    std::vector<unsigned> sampleMask_;
};

}  // namespace engine::anim

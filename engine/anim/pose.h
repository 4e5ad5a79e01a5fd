#pragma once
// Engine-internal: the transforms an animator drives. Binding resolves every
// path its controller's clips name to a child of the animated object and
// keeps that child's local transform as its rest pose; evaluation blends the
// layers' clips over the rest pose and writes the result.

#include <cstdint>
#include <unordered_map>
#include <utility>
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

// What one layer of the controller blends this frame.
struct LayerBlend {
    AnimatorLayerBlending blending = AnimatorLayerBlending::Override;
    float weight = 0.0f;
    std::vector<ClipSample> samples;
};

class PoseBinding {
  public:
    void Bind(Transform& root, const AnimatorController& controller);
    void Clear();
    bool bound() const { return bound_; }

    // Works out the frame's pose: the layers' weighted clip samples blended
    // over the rest pose, layer by layer. Layers that blend exactly what they
    // blended for the last pose (every clip unchanged, at the same clip time
    // and weight, every layer at the same weight) give that pose again, so it
    // is kept as it is: a clip held on its last key, or a frame of no time.
    void Pose(const std::vector<LayerBlend>& layers);
    // Writes the pose to the bound transforms (only the parts the clips animate).
    void Apply();

  private:
    // What decides the pose, one entry per layer followed by one per sample
    // that layer blends; floats compared by their bits.
    struct BlendKey {
        const AnimationClip* clip = nullptr;  // none: the layer's own entry
        unsigned revision = 0;                // the layer's entry: its blending
        uint32_t time = 0;                    // clip time after wrapping
        uint32_t weight = 0;
        bool operator==(const BlendKey&) const = default;
    };

    // Starts the pose at the rest pose.
    void BeginPose();
    // Blends one layer's weighted clip samples over the pose so far; the
    // keys of its samples (of those it blends) give their clip times.
    void AddLayer(int layer, const LayerBlend& blend, const BlendKey* sampleKeys);
    struct Channel {
        Ref<GameObject> target;
        unsigned mask = 0;
        LocalPose rest;
    };
    int ChannelFor(Transform& root, const std::string& path);
    void BindClip(Transform& root, const AnimationClip* clip, int layer);
    // How one layer blends one clip: per curve of the clip, its channel and
    // the parts of it the layer takes from the curve; then the channels and
    // parts the layer animates but the clip does not.
    struct ClipPlan {
        std::vector<std::pair<int, unsigned>> curves;
        std::vector<std::pair<int, unsigned>> rest;
    };
    const ClipPlan& PlanFor(int layer, const AnimationClip* clip);
    void Accumulate(const ClipSample& sample, float clipTime, const ClipPlan& plan);
    void FillRest(float weight, const ClipPlan& plan);

    bool bound_ = false;
    std::vector<Channel> channels_;
    std::unordered_map<std::string, int> channelByPath_;
    // Per layer and channel: the parts some clip of that layer animates.
    std::vector<std::vector<unsigned>> layerMasks_;
    // Per clip: the channel of each of its curves.
    std::unordered_map<const AnimationClip*, std::vector<int>> clipChannels_;
    // Per layer: the plans of the clips it has blended.
    std::vector<std::unordered_map<const AnimationClip*, ClipPlan>> clipPlans_;

    // Scratch of the frame.
    std::vector<LocalPose> pose_;
    std::vector<Vector3> accPosition_, accScale_;
    std::vector<Vector4> accRotation_;

    // A channel's rotation after one layer, from what it depends on: the
    // layer's weighted sum of the channel's rotations, the rotation below
    // the layer, its weight and blending. Channels a clip leaves at rest,
    // or holds still, blend the same numbers frame after frame.
    struct RotationInputs {
        Vector4 sum;
        Quaternion below;
        float weight = 0.0f;
        uint32_t additive = 0;
    };
    // Compared byte by byte: no padding may hide between the numbers.
    static_assert(sizeof(RotationInputs) == 10 * sizeof(float));
    struct RotationBlend {
        RotationInputs inputs;
        Quaternion result;
        bool known = false;
    };
    // Per layer and channel, the last rotation blended.
    std::vector<RotationBlend> rotationBlends_;

    // What the pose in pose_ was worked out from; valid while posed_.
    std::vector<BlendKey> poseKeys_, frameKeys_;
    // Per layer, where its samples start in frameKeys_.
    std::vector<size_t> layerKeys_;
    bool posed_ = false;
};

}  // namespace engine::anim

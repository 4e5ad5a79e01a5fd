/*
 * Blends the clip samples of an animator's layers into local transforms and writes them to the
 * animated objects. Bind gives each distinct curve path a channel holding the target and its rest
 * pose, and records per layer which parts its clips drive. Pose starts from the rest poses and
 * runs the layers in order, each working on the result of those below it, and Apply writes what
 * came out. The calls must come in that order, since the pose array is sized only while posing.
 * Clip plans, rotation results and the key of the last pose are kept between frames to avoid
 * repeated work.
 */
#include "engine/anim/pose.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace engine::anim {

namespace {

// A quaternion and its negation are the same rotation but cancel out when summed. Flipping q to
// the reference's side prevents that: (0, 0, 0, -1) against the identity becomes (0, 0, 0, 1).
Vector4 Aligned(Quaternion q, Quaternion reference) {
    float sign = Quaternion::Dot(q, reference) < 0.0f ? -1.0f : 1.0f;
    return {q.x * sign, q.y * sign, q.z * sign, q.w * sign};
}

// Normalising makes a division by the total weight unnecessary: a sum of (0, 0, 0, 0.5) gives the
// identity. A sum too short to have a direction gives the fallback.
Quaternion FromSum(Vector4 v, Quaternion fallback) {
    float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
    if (m < 1e-8f) return fallback;
    return {v.x / m, v.y / m, v.z / m, v.w / m};
}

// A divisor close to zero gives 1, which leaves the scale it multiplies unchanged.
float SafeRatio(float a, float b) {
    return std::fabs(b) > 1e-8f ? a / b : 1.0f;
}

bool Near(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-7f && std::fabs(a.y - b.y) < 1e-7f &&
           std::fabs(a.z - b.z) < 1e-7f;
}

// Compares components, so q and -q count as different although they turn alike; in Apply that
// costs one extra write.
bool Near(Quaternion a, Quaternion b) {
    return std::fabs(a.x - b.x) < 1e-7f && std::fabs(a.y - b.y) < 1e-7f &&
           std::fabs(a.z - b.z) < 1e-7f && std::fabs(a.w - b.w) < 1e-7f;
}

}  // namespace

// The key of the last pose may stay behind, because Pose looks at it only while posed_ is set.
void PoseBinding::Clear() {
    bound_ = false;
    posed_ = false;
    channels_.clear();
    channelByPath_.clear();
    layerMasks_.clear();
    clipChannels_.clear();
    clipPlans_.clear();
    rotationBlends_.clear();
}

// The rest pose is read when a path is first seen, so the objects must stand in their rest pose
// during Bind. A path that resolves to nothing still gets a channel, with a null target that Apply
// skips, which keeps the curve indices valid.
int PoseBinding::ChannelFor(Transform& root, const std::string& path) {
    auto it = channelByPath_.find(path);
    if (it != channelByPath_.end()) return it->second;
    Transform* t = path.empty() ? &root : root.Find(path);
    Channel c;
    if (t) {
        c.target = t->gameObject();
        c.rest = {t->localPosition(), t->localRotation(), t->localScale()};
    }
    channels_.push_back(c);
    int index = static_cast<int>(channels_.size()) - 1;
    channelByPath_.emplace(path, index);
    // BindClip indexes the mask with the new channel right after this, so the masks have to grow
    // together with the channels.
    for (auto& mask : layerMasks_)
        mask.push_back(0);
    return index;
}

// A clip used by several states or layers has its paths resolved once, but its parts are marked in
// the mask of each layer that uses it.
void PoseBinding::BindClip(Transform& root, const AnimationClip* clip, int layer) {
    if (!clip) return;
    auto [it, added] = clipChannels_.try_emplace(clip);
    if (added)
        for (const TransformCurve& curve : clip->curves())
            it->second.push_back(ChannelFor(root, curve.path));
    const auto& curves = clip->curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        int ch = it->second[i];
        unsigned parts = curves[i].channels();
        channels_[ch].mask |= parts;
        layerMasks_[layer][ch] |= parts;
    }
}

void PoseBinding::Bind(Transform& root, const AnimatorController& controller) {
    Clear();
    layerMasks_.resize(controller.layers.size());
    for (size_t l = 0; l < controller.layers.size(); ++l) {
        for (const AnimatorState& s : controller.layers[l].states) {
            BindClip(root, s.clip.get(), static_cast<int>(l));
            for (const BlendTreeChild& child : s.blendTree.children)
                BindClip(root, child.clip.get(), static_cast<int>(l));
        }
    }
    // Channels added after a layer's mask was sized got their slot in
    // ChannelFor; make every mask span all channels.
    for (auto& mask : layerMasks_)
        mask.resize(channels_.size(), 0);
    // Plans depend on the finished masks, so they start empty here and PlanFor fills them once
    // binding is over.
    clipPlans_.assign(layerMasks_.size(), {});
    // One flat table, indexed by layer * channel count + channel: with 5 channels, layer 1 and
    // channel 3 share slot 8.
    rotationBlends_.assign(layerMasks_.size() * channels_.size(), {});
    bound_ = true;
}

void PoseBinding::Pose(const std::vector<LayerBlend>& layers) {
    // The key holds what AddLayer reads, and skips what it skips.
    frameKeys_.clear();
    layerKeys_.clear();
    for (const LayerBlend& layer : layers) {
        // The entry with a null clip also separates the layers, so a sample that moves to another
        // layer changes the key.
        frameKeys_.push_back({nullptr, static_cast<unsigned>(layer.blending), 0,
                              std::bit_cast<uint32_t>(layer.weight)});
        layerKeys_.push_back(frameKeys_.size());
        if (layer.weight <= 0.0f) continue;
        // This test must accept the same samples as the one in AddLayer, which steps through these
        // keys one by one; a mismatch would hand a sample the clip time of another.
        for (const ClipSample& s : layer.samples)
            if (!(s.weight <= 0.0f))
                frameKeys_.push_back({s.clip, s.clip->revision(),
                                      std::bit_cast<uint32_t>(s.clip->WrapTime(s.time)),
                                      std::bit_cast<uint32_t>(s.weight)});
    }
    if (posed_ && frameKeys_ == poseKeys_) return;
    BeginPose();
    for (size_t i = 0; i < layers.size(); ++i)
        AddLayer(static_cast<int>(i), layers[i], frameKeys_.data() + layerKeys_[i]);
    // Swapped only after the layers are blended, because AddLayer reads frameKeys_ through a
    // pointer.
    poseKeys_.swap(frameKeys_);
    posed_ = true;
}

void PoseBinding::BeginPose() {
    pose_.resize(channels_.size());
    for (size_t i = 0; i < channels_.size(); ++i)
        pose_[i] = channels_[i].rest;
}

// Which channel each curve of a layer's clip drives and with which parts,
// and what the layer animates that the clip leaves at rest: the same every
// frame, so worked out the first time the layer blends the clip.
const PoseBinding::ClipPlan& PoseBinding::PlanFor(int layer, const AnimationClip* clip) {
    auto& plans = clipPlans_[static_cast<size_t>(layer)];
    if (auto known = plans.find(clip); known != plans.end()) return known->second;
    // A clip that was never bound has no channels: that stays an error.
    const std::vector<int>& map = clipChannels_.at(clip);
    // Created after the lookup above, so a clip that throws there leaves no empty plan behind.
    // References into an unordered_map survive later insertions, so the returned plan stays valid
    // as others are added.
    ClipPlan& plan = plans[clip];
    const std::vector<unsigned>& mask = layerMasks_[static_cast<size_t>(layer)];
    std::vector<unsigned> taken(channels_.size(), 0);
    const auto& curves = clip->curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        // Parts outside the layer's mask are dropped, as AddLayer would not read them.
        unsigned parts = curves[i].channels() & mask[map[i]];
        plan.curves.push_back({map[i], parts});
        taken[map[i]] |= parts;
    }
    // If the layer animates position and rotation and the clip only rotation, position is listed
    // here for FillRest.
    for (size_t ch = 0; ch < channels_.size(); ++ch)
        if (unsigned missing = mask[ch] & ~taken[ch])
            plan.rest.push_back({static_cast<int>(ch), missing});
    return plan;
}

void PoseBinding::Accumulate(const ClipSample& sample, float t, const ClipPlan& plan) {
    const AnimationClip& clip = *sample.clip;
    const auto& curves = clip.curves();
    float w = sample.weight;
    for (size_t i = 0; i < curves.size(); ++i) {
        auto [ch, parts] = plan.curves[i];
        const TransformCurve& c = curves[i];
        if (parts & kChannelPosition) accPosition_[ch] += c.SamplePosition(t) * w;
        // Aligning every sample to the same rest rotation puts them all on one side before they
        // are summed.
        if (parts & kChannelRotation)
            accRotation_[ch] = accRotation_[ch] +
                               Aligned(clip.SampleRotation(i, t), channels_[ch].rest.rotation) * w;
        if (parts & kChannelScale) accScale_[ch] += c.SampleScale(t) * w;
    }
}

// What a sample does not animate, among what its layer animates, stays at rest.
void PoseBinding::FillRest(float w, const ClipPlan& plan) {
    // Keeps the mean right when clips differ in what they animate. With rest x at 2, a clip at
    // weight 0.25 holding x at 4 and another at 0.75 without a position curve give 0.25 * 4 + 0.75
    // * 2 = 2.5; without this step it would be 1.
    for (auto [ch, missing] : plan.rest) {
        const LocalPose& rest = channels_[ch].rest;
        if (missing & kChannelPosition) accPosition_[ch] += rest.position * w;
        if (missing & kChannelRotation)
            accRotation_[ch] = accRotation_[ch] + Aligned(rest.rotation, rest.rotation) * w;
        if (missing & kChannelScale) accScale_[ch] += rest.scale * w;
    }
}

void PoseBinding::AddLayer(int layer, const LayerBlend& blend, const BlendKey* sampleKeys) {
    const AnimatorLayerBlending blending = blend.blending;
    const float weight = blend.weight;
    const std::vector<ClipSample>& samples = blend.samples;
    if (weight <= 0.0f || layer < 0 || layer >= static_cast<int>(layerMasks_.size())) return;
    const std::vector<unsigned>& mask = layerMasks_[layer];
    size_t n = channels_.size();
    accPosition_.assign(n, Vector3::zero());
    accScale_.assign(n, Vector3::zero());
    accRotation_.assign(n, Vector4());
    float total = 0.0f;
    for (const ClipSample& s : samples) {
        if (s.weight <= 0.0f) continue;
        const ClipPlan& plan = PlanFor(layer, s.clip);
        // The clip time is the one the key holds for this sample.
        Accumulate(s, std::bit_cast<float>((sampleKeys++)->time), plan);
        FillRest(s.weight, plan);
        total += s.weight;
    }
    // With no sample that counts, the pose from the layers below stays as it is.
    if (total <= 0.0f) return;
    bool additive = blending == AnimatorLayerBlending::Additive;
    for (size_t ch = 0; ch < n; ++ch) {
        unsigned parts = mask[ch];
        if (!parts) continue;
        const LocalPose& rest = channels_[ch].rest;
        LocalPose& out = pose_[ch];
        if (parts & kChannelPosition) {
            // Dividing by the total gives the mean, so the sample weights need not add up to 1.
            Vector3 p = accPosition_[ch] / total;
            // Additive adds the offset from rest, override moves towards the mean. With 5 below,
            // rest 1, mean 3 and weight 0.5, additive gives 5 + (3 - 1) * 0.5 = 6 and override
            // gives 4.
            out.position = additive ? out.position + (p - rest.position) * weight
                                    : Vector3::LerpUnclamped(out.position, p, weight);
        }
        if (parts & kChannelRotation) {
            // The same numbers in (to the bit) give the same rotation out.
            RotationBlend& last = rotationBlends_[static_cast<size_t>(layer) * n + ch];
            const RotationInputs in{accRotation_[ch], out.rotation, weight, additive ? 1u : 0u};
            if (!last.known || std::memcmp(&in, &last.inputs, sizeof in) != 0) {
                Quaternion r = FromSum(in.sum, rest.rotation);
                // The additive turn is the one leading from rest to the blended rotation, scaled
                // by a slerp from the identity and applied after the rotation below.
                last.result =
                    additive ? out.rotation *
                                   Quaternion::Slerp(Quaternion::identity(),
                                                     Quaternion::Inverse(rest.rotation) * r, weight)
                             : Quaternion::Slerp(out.rotation, r, weight);
                last.inputs = in;
                last.known = true;
            }
            out.rotation = last.result;
        }
        if (parts & kChannelScale) {
            Vector3 s = accScale_[ch] / total;
            if (additive) {
                // Additive scale multiplies by the ratio to rest: rest 2 and mean 3 give 1.5,
                // which at weight 0.5 becomes a factor of 1.25.
                Vector3 ratio(SafeRatio(s.x, rest.scale.x), SafeRatio(s.y, rest.scale.y),
                              SafeRatio(s.z, rest.scale.z));
                out.scale = Vector3::Scale(out.scale,
                                           Vector3::LerpUnclamped(Vector3::one(), ratio, weight));
            } else {
                out.scale = Vector3::LerpUnclamped(out.scale, s, weight);
            }
        }
    }
}

void PoseBinding::Apply() {
    for (size_t ch = 0; ch < channels_.size(); ++ch) {
        const Channel& c = channels_[ch];
        GameObject* go = c.target.get();
        // Skips targets that are gone or were never found, and channels no clip drives.
        if (!go || !c.mask) continue;
        Transform& t = go->transform();
        const LocalPose& p = pose_[ch];
        if ((c.mask & kChannelPosition) && !Near(t.localPosition(), p.position))
            t.SetLocalPosition(p.position);
        if ((c.mask & kChannelRotation) && !Near(t.localRotation(), p.rotation))
            t.SetLocalRotation(p.rotation);
        if ((c.mask & kChannelScale) && !Near(t.localScale(), p.scale)) t.SetLocalScale(p.scale);
    }
}

}  // namespace engine::anim

#include "engine/anim/clip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

using RotationKeys = std::vector<std::pair<float, Quaternion>>;

// Every time the checks sample: before, on and after each key, and between.
std::vector<float> TimesAround(const RotationKeys& keys) {
    std::vector<float> times = {-1.0f, -0.0f, 0.0f, 100.0f};
    for (const auto& [time, value] : keys) {
        times.push_back(time);
        for (float step : {1e-6f, 0.013f, 0.1f, 0.37f}) {
            times.push_back(time - step);
            times.push_back(time + step);
        }
    }
    return times;
}

void ExpectClipSamplesAsItsCurve(const AnimationClip& clip, const std::string& label) {
    for (size_t c = 0; c < clip.curves().size(); ++c) {
        const TransformCurve& curve = clip.curves()[c];
        RotationKeys keys;
        for (const auto& k : curve.rotation)
            keys.emplace_back(k.time, k.value);
        for (float time : TimesAround(keys)) {
            Quaternion got = clip.SampleRotation(c, time), want = curve.SampleRotation(time);
            EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0)
                << label << " curve " << curve.path << " at " << time;
        }
    }
}

}  // namespace

// The animator samples rotations through the arcs a clip keeps between its
// keys; they must give the curve's own slerp to the last bit, whatever the
// keys: one key, keys nearly equal, on opposite hemispheres, at one time,
// added out of order.
TEST(AnimationClipTest, SampledRotationsAreExactlyTheCurvesOwn) {
    const std::pair<const char*, RotationKeys> cases[] = {
        {"no rotation", {}},
        {"one key", {{0.2f, Quaternion::Euler(30, 0, 0)}}},
        {"swing",
         {{0.0f, Quaternion::Euler(-40, 0, -12)},
          {0.25f, Quaternion::Euler(40, 0, -12)},
          {0.5f, Quaternion::Euler(-40, 0, -12)}}},
        {"nearly equal", {{0.0f, Quaternion::Euler(0, 0, 1)}, {1.0f, Quaternion::Euler(0, 0, 2)}}},
        {"same key twice",
         {{0.0f, Quaternion::Euler(8, 0, 3)}, {0.6f, Quaternion::Euler(8, 0, 3)}}},
        {"opposite hemispheres",
         {{0.0f, {0.0f, 0.0f, 0.0f, 1.0f}}, {0.3f, {-0.0f, -0.6f, 0.0f, -0.8f}}}},
        {"a full turn in quarters",
         {{0.0f, Quaternion::Euler(0, 0, 0)},
          {0.125f, Quaternion::Euler(90, 0, 0)},
          {0.25f, Quaternion::Euler(180, 0, 0)},
          {0.375f, Quaternion::Euler(270, 0, 0)},
          {0.5f, Quaternion::Euler(360, 0, 0)}}},
        {"two keys at one time",
         {{0.0f, Quaternion::identity()},
          {0.2f, Quaternion::Euler(0, 0, 150)},
          {0.2f, Quaternion::Euler(0, 0, -150)},
          {0.4f, Quaternion::identity()}}},
        {"out of order",
         {{0.3f, Quaternion::Euler(0, 0, 170)},
          {0.0f, Quaternion::Euler(0, 0, -150)},
          {0.15f, Quaternion::Euler(0, 0, 150)}}},
    };
    AnimationClip all("all");
    for (const auto& [label, keys] : cases) {
        AnimationClip clip(label);
        clip.AddPositionKey("Hips", 0.0f, {0, 1, 0});
        for (const auto& [time, value] : keys) {
            clip.AddRotationKey("Hips/Spine", time, value);
            all.AddRotationKey(label, time, value);
            // Each key added changes the arcs: sampling between adds sees it.
            ExpectClipSamplesAsItsCurve(clip, label);
        }
        ExpectClipSamplesAsItsCurve(clip, label);
    }
    ExpectClipSamplesAsItsCurve(all, "all");
    // A copy keeps arcs that match its own keys.
    AnimationClip copy = all;
    copy.AddRotationKey("swing", 0.1f, Quaternion::Euler(0, 90, 0));
    ExpectClipSamplesAsItsCurve(copy, "copy");
    ExpectClipSamplesAsItsCurve(all, "original");
}

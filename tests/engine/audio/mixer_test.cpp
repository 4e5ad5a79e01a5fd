/*
 * Checks how voices are mixed into an interleaved output buffer, first through the free function
 * that works on a plain vector of voices, then through the mixer that keeps the voices itself and
 * hands out ids. A voice holds its own position, which moves on as it is mixed, so playback can
 * span several buffers. Unless resampling is under test, clip and output both run at 100 Hz, so
 * one output frame takes one clip sample and the sums can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/audio/mixer.h"

using namespace engine;

namespace {
std::shared_ptr<const AudioClip> Mono(std::vector<float> s, int rate = 100) {
    return AudioClip::FromPcm("m", std::move(s), 1, rate);
}

// Fields not set here, such as paused, keep their defaults; a test changes them on the voice it
// gets back.
MixVoice Voice(std::shared_ptr<const AudioClip> clip, float gain = 1.0f, float pitch = 1.0f,
               bool loop = false) {
    MixVoice v;
    v.clip = std::move(clip);
    v.gain = gain;
    v.pitch = pitch;
    v.loop = loop;
    return v;
}

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    // A failed ASSERT_EQ leaves only this helper, which keeps the loop from reading past the
    // shorter vector; the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6) << "sample " << i;
}
}  // namespace

TEST(MixVoices, SumsTwoClipsWithTheirGainsAndEndsTheShortOne) {
    std::vector<MixVoice> voices{Voice(Mono({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}), 1.0f),
                                 Voice(Mono({0.4f, -0.2f}), 0.5f)};
    std::vector<float> out(6, 9.0f);  // overwritten, not added to
    MixVoices(out.data(), 6, 1, 100, voices);
    // The second clip at gain 0.5 adds 0.2 and -0.1 to the first two frames. No voice reaches the
    // sixth frame, so it becomes 0.
    ExpectNear(out, {0.1f + 0.2f, 0.2f - 0.1f, 0.3f, 0.4f, 0.5f, 0.0f});
    EXPECT_TRUE(voices[0].finished);
    EXPECT_TRUE(voices[1].finished);
}

TEST(MixVoices, ContinuesWhereTheLastBufferStopped) {
    std::vector<MixVoice> voices{Voice(Mono({0.1f, 0.2f, 0.3f, 0.4f}))};
    std::vector<float> out(2);
    MixVoices(out.data(), 2, 1, 100, voices);
    MixVoices(out.data(), 2, 1, 100, voices);
    ExpectNear(out, {0.3f, 0.4f});
    // Using up the last sample is enough to finish a voice; no further call is needed.
    EXPECT_TRUE(voices[0].finished);
}

TEST(MixVoices, MonoFeedsBothChannelsAndStereoKeepsItsSides) {
    auto stereo = AudioClip::FromPcm("s", {0.1f, -0.1f, 0.2f, -0.2f}, 2, 100);
    std::vector<MixVoice> voices{Voice(Mono({0.5f, 0.25f})), Voice(stereo)};
    std::vector<float> out(4);
    MixVoices(out.data(), 2, 2, 100, voices);
    // Frames are stored left, right: 0.5 + 0.1 and 0.5 - 0.1, then 0.25 + 0.2 and 0.25 - 0.2.
    ExpectNear(out, {0.6f, 0.4f, 0.45f, 0.05f});
}

TEST(MixVoices, StereoFoldsIntoMono) {
    std::vector<MixVoice> voices{Voice(AudioClip::FromPcm("s", {0.2f, 0.4f}, 2, 100))};
    std::vector<float> out(1);
    MixVoices(out.data(), 1, 1, 100, voices);
    // Folding averages the sides: (0.2 + 0.4) / 2 = 0.3.
    ExpectNear(out, {0.3f});
}

TEST(MixVoices, PitchAndRatesResample) {
    // Pitch 2 skips every other sample; a clip at half the output rate is
    // interpolated between its samples.
    std::vector<MixVoice> fast{Voice(Mono({0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}), 1.0f, 2.0f)};
    std::vector<float> out(3);
    MixVoices(out.data(), 3, 1, 100, fast);
    ExpectNear(out, {0.0f, 0.2f, 0.4f});
    EXPECT_TRUE(fast[0].finished);

    std::vector<MixVoice> slow{Voice(Mono({0.0f, 0.4f, 0.8f}, 50))};
    out.assign(5, 0.0f);
    MixVoices(out.data(), 5, 1, 100, slow);
    // At 50 Hz against 100 Hz the position moves half a sample per frame, so frame 1 lies midway
    // between 0.0 and 0.4.
    ExpectNear(out, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f});
}

TEST(MixVoices, LoopWrapsAroundTheEnd) {
    std::vector<MixVoice> voices{Voice(Mono({0.1f, 0.2f, 0.3f}), 1.0f, 1.0f, true)};
    std::vector<float> out(7);
    MixVoices(out.data(), 7, 1, 100, voices);
    ExpectNear(out, {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f});
    EXPECT_FALSE(voices[0].finished);
    // The position wraps with the clip: 7 frames over 3 samples leave 7 - 6 = 1.
    EXPECT_DOUBLE_EQ(voices[0].position, 1.0);
}

TEST(MixVoices, PausedVoicesHoldAndTheSumIsClamped) {
    std::vector<MixVoice> voices{Voice(Mono({0.9f, 0.9f})), Voice(Mono({0.9f, -0.9f})),
                                 Voice(Mono({0.5f}))};
    voices[2].paused = true;
    std::vector<float> out(2);
    MixVoices(out.data(), 2, 1, 100, voices);
    // 0.9 + 0.9 = 1.8 is cut to 1.0. The paused voice's only sample would fall in that clamped
    // frame, so its unchanged position below is what shows that it was held.
    ExpectNear(out, {1.0f, 0.0f});
    EXPECT_DOUBLE_EQ(voices[2].position, 0.0);
}

TEST(Mixer, RenderDropsVoicesThatEndedAndUpdatesReachTheVoice) {
    Mixer mixer;
    auto shortId = mixer.Start(Mono({0.5f}), 0.0, {});
    auto longId = mixer.Start(Mono({0.5f, 0.5f, 0.5f}), 0.0, {});
    mixer.Update(longId, {0.5f, 1.0f, false, false});
    std::vector<float> out(2);
    mixer.Render(out.data(), 2, 1, 100);
    // The long voice now plays at half gain: 0.5 + 0.25, then 0.25 alone once the short clip has
    // ended.
    ExpectNear(out, {0.75f, 0.25f});
    EXPECT_EQ(mixer.voiceCount(), 1u);
    mixer.Stop(shortId);  // already gone: harmless
    mixer.Seek(longId, 0.0);
    mixer.Render(out.data(), 1, 1, 100);
    EXPECT_NEAR(out[0], 0.25f, 1e-6);
    mixer.StopAll();
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

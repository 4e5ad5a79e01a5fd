/*
 * Checks how audio clips come into being: a WAV file read from disk, float samples handed over
 * directly, and tones and noise computed by the synth functions. The WAV case writes a small file
 * to the temp folder, loads it and compares the decoded floats. The synth cases work on plain
 * sample vectors, which can be mixed, normalized and joined before a last step turns them into a
 * clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/clip.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"

using namespace engine;

namespace {
// Writes the low bytes of v, least significant first, as RIFF needs whatever the byte order of the
// host. For example 22050 (0x5622) in 2 bytes gives 0x22, then 0x56.
void Put(std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        f.put(char((v >> (8 * i)) & 0xff));
}

// A 16-bit PCM file, written by hand so the test needs no sound files.
std::filesystem::path WriteWav(const std::string& name, const std::vector<int16_t>& samples,
                               int channels, int rate) {
    auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream f(path, std::ios::binary);
    uint32_t data = uint32_t(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers plus the samples, so six
    // samples give 36 + 12 = 48.
    Put(f, 36 + data, 4);
    f.write("WAVEfmt ", 8);
    Put(f, 16, 4);
    Put(f, 1, 2);  // PCM
    Put(f, channels, 2);
    Put(f, rate, 4);
    // Bytes per second, then bytes per frame: 2 channels at 22050 Hz give 88200 and 4.
    Put(f, rate * channels * 2, 4);
    Put(f, channels * 2, 2);
    Put(f, 16, 2);
    f.write("data", 4);
    Put(f, data, 4);
    for (int16_t s : samples)
        Put(f, uint16_t(s), 2);
    // The stream is flushed and closed on return, so the caller finds a complete file.
    return path;
}
}  // namespace

TEST(AudioClip, LoadsWavAsFloat) {
    auto path = WriteWav("cd_clip_test.wav", {16384, -16384, 0, 32767, -32768, 8192}, 2, 22050);
    auto clip = AudioClip::LoadWav(path);
    // Removed before the assertions, so a failed one leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "cd_clip_test");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    // A sample here is a whole frame: six values over 2 channels make 3.
    EXPECT_EQ(clip->samples(), 3u);
    EXPECT_NEAR(clip->length(), 3.0f / 22050, 1e-9);
    EXPECT_NEAR(clip->Sample(0, 0), 0.5f, 1e-3);
    EXPECT_NEAR(clip->Sample(0, 1), -0.5f, 1e-3);
    EXPECT_NEAR(clip->Sample(1, 1), 1.0f, 1e-3);
    EXPECT_NEAR(clip->Sample(2, 0), -1.0f, 1e-3);
}

TEST(AudioClip, UnreadableFilesAndBadPcmAreRefused) {
    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/none.wav"));
    EXPECT_TRUE(log.Contains("none.wav", LogLevel::Warning));
    EXPECT_FALSE(AudioClip::FromPcm("x", {0.0f}, 0, 44100));
    EXPECT_FALSE(AudioClip::FromPcm("x", {0.0f}, 1, 0));
}

TEST(AudioClip, PcmFramesAndLength) {
    auto clip = AudioClip::FromPcm("p", std::vector<float>(2001, 0.0f), 2, 1000);
    EXPECT_EQ(clip->samples(), 1000u);  // the partial frame is dropped
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
}

TEST(Synth, TonesHaveTheirLengthAndFadeToSilence) {
    synth::Tone tone;
    tone.seconds = 0.1f;
    tone.startHz = 880.0f;
    tone.endHz = 440.0f;
    auto s = synth::Render(tone, 8000);
    ASSERT_EQ(s.size(), 800u);
    EXPECT_FLOAT_EQ(s.front(), 0.0f);  // the attack starts at zero
    EXPECT_NEAR(s.back(), 0.0f, 0.01f);
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, tone.amplitude);
}

TEST(Synth, NoiseRepeatsForTheSameSeedAndMixingGrowsTheTarget) {
    synth::Envelope flat{0.0f, 0.0f, 1.0f, 0.0f};
    auto a = synth::Noise(0.01f, 0.5f, flat, 7, 0.0f, 8000);
    EXPECT_EQ(a, synth::Noise(0.01f, 0.5f, flat, 7, 0.0f, 8000));
    EXPECT_NE(a, synth::Noise(0.01f, 0.5f, flat, 8, 0.0f, 8000));
    synth::Samples target(10, 0.1f);
    // The start of 9/8000 s is index 9. Half gain adds 0.5 there, giving 0.1 + 0.5 = 0.6, and the
    // second value lands one past the end, so the vector grows to 11.
    synth::MixInto(target, {1.0f, 1.0f}, 9.0f / 8000, 0.5f, 8000);
    ASSERT_EQ(target.size(), 11u);
    EXPECT_FLOAT_EQ(target[9], 0.6f);
    EXPECT_FLOAT_EQ(target[10], 0.5f);
    // The peak of 0.6 is scaled up to 0.9.
    synth::Normalize(target, 0.9f);
    EXPECT_FLOAT_EQ(target[9], 0.9f);
    auto clip = synth::MakeClip("sfx", synth::Concat({target, synth::Silence(0.5f, 8000)}), 8000);
    EXPECT_EQ(clip->samples(), 4011u);
}

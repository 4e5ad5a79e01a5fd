// The silent backend keeps the same clocks as a device: these tests run the
// sources frame by frame and watch their state.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"
#include "engine/audio/source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

using namespace engine;

namespace {
// The length of each tick here, so a 0.5 s clip ends on frame 30 and a 0.25 s clip on frame 15.
// The frame counts in the tests follow from this.
constexpr float kFrame = 1.0f / 60.0f;

// A mono clip holding 0.1 throughout, so a rendered value depends on the gains and not on the
// position within the clip.
std::shared_ptr<AudioClip> Clip(float seconds, int rate = 1000) {
    return AudioClip::FromPcm("c", std::vector<float>(size_t(seconds * rate), 0.1f), 1, rate);
}

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::ResetForTests();
        ASSERT_EQ(Audio::Init(AudioBackend::Silent), AudioBackend::Silent);
        // The listener's pause and volume are shared by all sources, and a test may leave them
        // changed, so they are put back here.
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1.0f);
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    }
    // The reset destroys the objects of the test, the source among them, and the voice count then
    // proves that the source took its voices out of the mixer.
    void TearDown() override {
        Runtime::ResetForTests();
        EXPECT_EQ(Audio::mixer().voiceCount(), 0u) << "a destroyed source left voices behind";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Runtime::Tick(kFrame);
    }
    // Belongs to its GameObject, so it must not be used once TearDown has reset the runtime.
    AudioSource* source = nullptr;
};
}  // namespace

TEST_F(AudioSourceTest, ClipPlaysToItsEndThenStops) {
    source->SetClip(Clip(0.5f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Audio::mixer().voiceCount(), 1u);
    // One frame short of the 30 that the clip lasts.
    Frames(29);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 29.0f / 60.0f, 1e-4);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    // At the end the clock goes back to 0 instead of staying at 0.5.
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(Audio::mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, AClipStartedDuringAFrameCountsFromTheNextOne) {
    // Starts the source from inside a frame's Update. The check for frame 1 keeps it from starting
    // the clip again once it has ended.
    struct Starter : Component {
        AudioSource* source = nullptr;
        void Update() override {
            if (!source->isPlaying() && Time::frameCount() == 1) source->Play();
        }
    };
    source->SetClip(Clip(0.5f));
    source->gameObject()->AddComponent<Starter>()->source = source;
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // The frame in which Play was called counted nothing, so the clip needs 30 more and ends on
    // frame 31.
    Frames(29);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopWrapsAndKeepsPlaying) {
    source->SetClip(Clip(0.5f));
    source->SetLoop(true);
    source->Play();
    Frames(36);  // 0.6 s into a 0.5 s clip
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-4);
    source->SetLoop(false);  // the current pass then finishes the clip
    // From 0.1 s there are 0.4 s left, which is 24 frames.
    Frames(23);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PitchScalesTheClock) {
    source->SetClip(Clip(0.5f));
    source->SetPitch(2.0f);
    source->Play();
    // At double pitch the 0.5 s clip takes 0.25 s, or 15 frames.
    Frames(14);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseFreezesTheClockUntilUnPause) {
    source->SetClip(Clip(0.5f));
    source->Play();
    Frames(10);
    source->Pause();
    Frames(100);
    // A paused source still counts as playing; isPaused tells the two states apart.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    EXPECT_NEAR(source->time(), 10.0f / 60.0f, 1e-4);
    source->UnPause();
    // 10 of the 30 frames ran before the pause, so 20 remain.
    Frames(19);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStart) {
    source->SetClip(Clip(0.5f));
    source->Play();
    Frames(20);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // 49 frames have passed since the first Play, but only 29 since the second, which set the
    // clock back. The old voice was replaced, so the mixer still holds one.
    Frames(29);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Audio::mixer().voiceCount(), 1u);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndEndOnTheirOwn) {
    source->SetClip(Clip(0.5f));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Clip(0.25f), 0.5f);
    source->PlayOneShot(Clip(0.25f));
    // One voice for the looping clip and one for each one-shot.
    EXPECT_EQ(Audio::mixer().voiceCount(), 3u);
    Frames(15);
    EXPECT_EQ(Audio::mixer().voiceCount(), 1u);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-4);  // one-shots do not move the clip's clock
}

TEST_F(AudioSourceTest, OneShotAloneCountsAsPlaying) {
    source->PlayOneShot(Clip(0.25f));
    // No clip is set here, so isPlaying must take one-shots into account too.
    EXPECT_TRUE(source->isPlaying());
    Frames(15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
    source->SetClip(Clip(0.5f));
    source->Play();
    source->PlayOneShot(Clip(0.25f));
    // Paused first, to see that Stop clears the pause along with the voices.
    source->Pause();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    EXPECT_EQ(Audio::mixer().voiceCount(), 0u);
    source->UnPause();  // nothing to resume
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisablingTheObjectStopsTheSource) {
    source->SetClip(Clip(0.5f));
    source->Play();
    // Takes effect at once, without a tick in between.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySourceAndSilencesTheVoices) {
    source->SetClip(Clip(0.5f));
    source->SetVolume(0.8f);
    source->Play();
    Frames(6);
    AudioListener::SetPause(true);
    AudioListener::SetVolume(0.5f);
    // Twice the length of the clip, yet the clock stays at 6/60 = 0.1 s.
    Frames(60);
    EXPECT_NEAR(source->time(), 0.1f, 1e-4);
    // The voice carries the listener's state to the device thread.
    std::vector<float> out(4, 1.0f);
    Audio::mixer().Render(out.data(), 4, 1, 1000);
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
    AudioListener::SetPause(false);
    // The tick lets the source hand the lifted pause on to its voice before the mixer renders
    // again.
    Frames(1);
    Audio::mixer().Render(out.data(), 1, 1, 1000);
    EXPECT_NEAR(out[0], 0.1f * 0.8f * 0.5f, 1e-6);
}

TEST_F(AudioSourceTest, MuteSilencesButKeepsTheClock) {
    source->SetClip(Clip(0.5f));
    source->SetMute(true);
    source->Play();
    // Filled with ones, so the zeros below must have been written by Render.
    std::vector<float> out(2, 1.0f);
    Audio::mixer().Render(out.data(), 2, 1, 1000);
    EXPECT_EQ(out, std::vector<float>(2, 0.0f));
    Frames(30);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SetTimeSeeksWithinTheClip) {
    source->SetClip(Clip(0.5f));
    source->Play();
    source->SetTime(0.4f);
    // From 0.4 s there is 0.1 s left, which is 6 frames.
    Frames(5);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, AutoOpensADeviceOrFallsBackWithTheSameClocks) {
    LogCapture log;
    // Which backend comes out depends on the machine, so the test only asks that Auto was resolved
    // to a real one and that the clip still ends on its 15th frame.
    AudioBackend got = Audio::Init(AudioBackend::Auto);
    EXPECT_NE(got, AudioBackend::Auto);
    EXPECT_EQ(Audio::backend(), got);
    EXPECT_TRUE(log.Contains("audio:", LogLevel::Info));
    source->SetClip(Clip(0.25f));
    source->Play();
    Frames(14);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    // Shutdown falls back to the silent backend, and TearDown still asks the mixer for its voice
    // count after this.
    Audio::Shutdown();
    EXPECT_EQ(Audio::backend(), AudioBackend::Silent);
}

/*
 * Checks the audio handler's switches, named clips, repeated sounds and music on a silent backend,
 * then the wiring of the shipped game scene. The small test scene is built anew on each load, so a
 * restart creates a second handler while the first stays the shared instance. The sound and music
 * switches are static and outlive scenes, which is why the fixtures set them to off before a scene
 * loads. Stored preferences must be written before Load, because the handler takes its switches
 * from them as the scene starts.
 */
#include <memory>
#include <string>

#include "content/content.h"
#include "content/scenes/game_scene.h"
#include "content/sounds/game_sounds.h"
#include "engine/audio/audio.h"
#include "engine/audio/source.h"
#include "engine/audio/synth.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "game/core/audio_handler.h"
#include "game/core/names.h"
#include "game/core/time_manager.h"
#include "game/core/user.h"
#include "game/core/user_input.h"
#include "game_fixture.h"

using namespace HC::Core;

namespace {

// Only the length is chosen; the other tone settings keep their defaults. The timing tests depend
// on these lengths: 0.3 s is 18 frames.
std::shared_ptr<engine::AudioClip> Beep(const char* name, float seconds) {
    engine::synth::Tone tone;
    tone.seconds = seconds;
    return engine::synth::MakeClip(name, engine::synth::Render(tone));
}

// Silent audio, and a scene with the hub and a handler authored with two
// sounds and two music tracks; the music source starts with "theme".
class AudioHandlerTest : public GameFixture {
  protected:
    // Both switches start off, so a test that finds them on after Load knows that the handler
    // turned them on.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Audio::Init(engine::AudioBackend::Silent);
        AudioHandler::soundsOn = false;
        AudioHandler::SetMusicOn(false);
        // Registered under build index 1, the index Load uses. The builder runs on every load, so
        // nothing in it may assume that it is the first handler or hub.
        engine::SceneManager::Register(
            "Audio",
            [](engine::Scene& s) {
                engine::GameObject::CreateIn(s, "User")->AddComponent<User>();
                engine::GameObject* go = engine::GameObject::CreateIn(s, "Audio");
                auto* audio = go->AddComponent<AudioHandler>();
                audio->musicSource = go->AddComponent<engine::AudioSource>();
                audio->musicSource->SetLoop(true);
                audio->musicSource->SetClip(Beep("theme", 2.0f));
                audio->soundSource = go->AddComponent<engine::AudioSource>();
                audio->soundLoopSource = go->AddComponent<engine::AudioSource>();
                audio->soundLoopSource->SetLoop(true);
                audio->clips["ping"] = Beep("ping", 0.3f);
                audio->clips["pong"] = Beep("pong", 0.3f);
                // The same clip object that the source already holds, so the track found by name
                // and the one playing at the start are one.
                audio->music["theme"] = audio->musicSource->clip();
                audio->music["march"] = Beep("march", 2.0f);
            },
            1);
    }
    // The switches are static, so without this a test that leaves them on would affect whichever
    // test runs next.
    void TearDown() override {
        GameFixture::TearDown();
        AudioHandler::soundsOn = false;
        AudioHandler::SetMusicOn(false);
    }
    // The frame lets the new components start before a test looks at them. The returned reference
    // stays usable across restarts, because the first handler outlives the scene it was created
    // in.
    AudioHandler& Load() {
        engine::SceneManager::LoadSceneImmediate(1);
        Frames(1);
        EXPECT_NE(AudioHandler::instance, nullptr);
        return *AudioHandler::instance;
    }
};

TEST_F(AudioHandlerTest, NothingStoredUsesTheAuthoredDefaults) {
    AudioHandler& audio = Load();
    EXPECT_TRUE(AudioHandler::soundsOn);
    EXPECT_TRUE(AudioHandler::musicOn());
    EXPECT_TRUE(audio.musicSource->isPlaying());
    audio.PlayClip("ping");
    EXPECT_TRUE(audio.soundSource->isPlaying());
}

// Each way of starting a sound is tried with the switches off. The pitch check at the end shows
// that a muted PlayClip with pitch 2 returns before touching the source, so no odd pitch is left
// for later sounds.
TEST_F(AudioHandlerTest, StoredSwitchesOffKeepEverythingSilent) {
    engine::PlayerPrefs::SetInt("sounds", 0);
    engine::PlayerPrefs::SetInt("music", 0);
    AudioHandler& audio = Load();
    EXPECT_FALSE(AudioHandler::soundsOn);
    EXPECT_FALSE(AudioHandler::musicOn());
    EXPECT_FALSE(audio.musicSource->isPlaying());

    audio.PlayClip("ping");
    audio.PlayClip("ping", 0.5f, 2.0f);
    audio.PlayRapid("ping", 0.1f);
    audio.PlayClipLoop("ping");
    audio.LoadMusic("march");
    Frames(10);
    EXPECT_FALSE(audio.soundSource->isPlaying());
    EXPECT_FALSE(audio.soundLoopSource->isPlaying());
    EXPECT_FALSE(audio.musicSource->isPlaying());
    EXPECT_FALSE(audio.rapidVar.IsActive());
    EXPECT_EQ(audio.soundSource->pitch(), 1.0f);
}

// A missing key means on, while a stored 2 means off, so the stored value is compared with 1 and
// not merely tested for non-zero. Music, with nothing stored, stays on.
TEST_F(AudioHandlerTest, AnyStoredValueButOneIsOff) {
    engine::PlayerPrefs::SetInt("sounds", 2);
    Load();
    EXPECT_FALSE(AudioHandler::soundsOn);
    EXPECT_TRUE(AudioHandler::musicOn());
}

TEST_F(AudioHandlerTest, MusicSwitchStartsAndStopsWithoutRestarting) {
    AudioHandler& audio = Load();
    Frames(30);
    // 30 frames are 0.5 s of play; the bound of 0.4 leaves room for a late start. No frame runs
    // before the next comparison, so the two times can be compared exactly.
    const float playedFor = audio.musicSource->time();
    ASSERT_GT(playedFor, 0.4f);
    AudioHandler::SetMusicOn(true);
    EXPECT_EQ(audio.musicSource->time(), playedFor) << "switching on again does not restart";

    AudioHandler::SetMusicOn(false);
    EXPECT_FALSE(audio.musicSource->isPlaying());
    audio.LoadMusic("march");
    EXPECT_FALSE(audio.musicSource->isPlaying()) << "no music while switched off";

    AudioHandler::SetMusicOn(true);
    EXPECT_TRUE(audio.musicSource->isPlaying());
    audio.LoadMusic("march");
    EXPECT_EQ(audio.musicSource->clip()->name(), "march");
    // An unknown track leaves the current clip in place instead of clearing it.
    audio.LoadMusic("unknown");
    EXPECT_EQ(audio.musicSource->clip()->name(), "march");
}

TEST_F(AudioHandlerTest, SaveWritesBothSwitchesAsZeroOrOne) {
    AudioHandler& audio = Load();
    AudioHandler::SetMusicOn(false);
    audio.SaveAudioSettings();
    // The fallback of -1 differs from both valid values, so a key that was never written fails the
    // check instead of passing as off.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("music", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sounds", -1), 1);
}

TEST_F(AudioHandlerTest, ClipsPlayByNameAndUnknownNamesAreIgnored) {
    AudioHandler& audio = Load();
    audio.PlayClip("nothing");
    audio.PlayClipLoop("nothing");
    EXPECT_FALSE(audio.soundSource->isPlaying());
    EXPECT_FALSE(audio.soundLoopSource->isPlaying());

    audio.PlayClip("ping", 0.5f, 1.5f);
    EXPECT_TRUE(audio.soundSource->isPlaying());
    EXPECT_EQ(audio.soundSource->pitch(), 1.5f);
    // 30 frames are 0.5 s, longer than the 0.3 s clip.
    Frames(30);
    EXPECT_FALSE(audio.soundSource->isPlaying()) << "a one-shot ends";

    audio.PlayClipLoop("pong");
    EXPECT_EQ(audio.soundLoopSource->clip()->name(), "pong");
    // One second is more than three lengths of the clip, so it can only still be playing because
    // the source loops.
    Frames(60);
    EXPECT_TRUE(audio.soundLoopSource->isPlaying());
}

TEST_F(AudioHandlerTest, PlayRapidRepeatsUntilReplacedOrStopped) {
    AudioHandler& audio = Load();
    audio.PlayRapid("ping", 0.5f);
    // Keeps a handle to the first sequence, since the next PlayRapid overwrites rapidVar and the
    // old sequence could no longer be checked.
    engine::Sequence first = audio.rapidVar;
    EXPECT_TRUE(first.IsActive());
    Frames(1);
    EXPECT_TRUE(audio.soundSource->isPlaying()) << "the first play is at once";
    // 25 frames in total are about 0.417 s, in the gap between the clip's end at 0.3 s and the
    // repeat at 0.5 s. Ten more reach about 0.583 s, inside the second play. Changing the clip
    // length or the interval means choosing these counts again.
    Frames(24);  // the 0.3 s one-shot has ended; the next one is due at 0.5 s
    EXPECT_FALSE(audio.soundSource->isPlaying());
    Frames(10);
    EXPECT_TRUE(audio.soundSource->isPlaying()) << "played again";

    audio.PlayRapid("pong", 0.5f);
    EXPECT_FALSE(first.IsActive()) << "the second replaces the first";
    EXPECT_TRUE(audio.rapidVar.IsActive());

    audio.StopRapidPlay();
    EXPECT_FALSE(audio.rapidVar.IsActive());
    // Stopping ends the repeats; the wait gives a clip that is already sounding time to run out.
    Frames(60);
    EXPECT_FALSE(audio.soundSource->isPlaying());
}

TEST_F(AudioHandlerTest, FirstHandlerSurvivesReloadsAndTheSecondStaysIdle) {
    AudioHandler& first = Load();
    // The restart event is static, so listeners added by a reloaded scene would pile up. An equal
    // count after the reload shows that the second handler added none.
    const size_t restartListeners = User::onRestartGlobal().size();
    User::instance->Restart();
    Frames(2);
    EXPECT_EQ(AudioHandler::instance, &first);
    EXPECT_EQ(User::onRestartGlobal().size(), restartListeners) << "the second subscribes nothing";
    // The search covers the active scene, which holds the newly built handler and not the
    // surviving one. The second still exists as a component; it just plays nothing.
    auto* second = engine::SceneManager::GetActiveScene()->FindObjectOfType<AudioHandler>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, &first);
    EXPECT_FALSE(second->musicSource->isPlaying());
}

TEST_F(AudioHandlerTest, RestartStopsTheMusicAndTheLoop) {
    AudioHandler& audio = Load();
    audio.PlayClipLoop("ping");
    ASSERT_TRUE(audio.musicSource->isPlaying());
    User::instance->Restart();
    // No frame has run since Restart, so the sources are stopped during the call and not by the
    // scene being torn down later.
    EXPECT_FALSE(audio.musicSource->isPlaying());
    EXPECT_FALSE(audio.soundLoopSource->isPlaying());
}

TEST_F(AudioHandlerTest, TheMusicPlaysAgainInEveryLevelAfterARestart) {
    AudioHandler& audio = Load();
    // Two rounds, because each restart brings a new hub. A handler that only coped with the first
    // replacement would pass one round and fail the next.
    for (int restart = 0; restart < 2; ++restart) {
        User::instance->Restart();
        Frames(2);
        EXPECT_TRUE(audio.musicSource->isPlaying()) << "restart " << restart;
    }
    // The pause of a later scene's hub reaches the sources too.
    User::instance->PauseGame();
    EXPECT_TRUE(audio.musicSource->isPaused());
    User::instance->ResumeGame();
    EXPECT_TRUE(audio.musicSource->isPlaying());
    EXPECT_FALSE(audio.musicSource->isPaused());

    AudioHandler::SetMusicOn(false);
    User::instance->Restart();
    Frames(2);
    // Resuming must respect the switch as well: a plain resume of the source would bring back
    // music that the player turned off.
    User::instance->ResumeGame();
    EXPECT_FALSE(audio.musicSource->isPlaying()) << "switched off, it stays off";
}

// Raises the hub's events directly, so only the handler's subscriptions are tested and not the
// rest of what pausing the game does.
TEST_F(AudioHandlerTest, PauseAndResumeOfTheFirstHubReachTheSources) {
    AudioHandler& audio = Load();
    User::instance->onGamePaused();
    EXPECT_TRUE(audio.musicSource->isPaused());
    User::instance->onGameResume();
    EXPECT_TRUE(audio.musicSource->isPlaying());
    EXPECT_FALSE(audio.musicSource->isPaused());
}

// The shipped scene: every core component wired into the hub and every named
// sound the game plays available to the handler.
class GameSceneCoreTest : public GameFixture {
  protected:
    // Repeats the audio reset but registers no scene, since the test loads the one from the game's
    // content.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Audio::Init(engine::AudioBackend::Silent);
        AudioHandler::soundsOn = false;
        AudioHandler::SetMusicOn(false);
    }
};

TEST_F(GameSceneCoreTest, WiresTheCoreComponentsAndSounds) {
    Content::Register();
    Content::RegisterGameScene();  // other tests take over its build index
    // Loaded by name, so the test doesn't depend on the build index that other tests reuse.
    engine::SceneManager::LoadSceneImmediate("Game");
    Frames(1);
    ASSERT_NE(User::instance, nullptr);
    EXPECT_NE(User::instance->userInput, nullptr);
    EXPECT_NE(User::instance->namesDatabase, nullptr);
    EXPECT_NE(TimeManager::instance, nullptr);
    ASSERT_NE(AudioHandler::instance, nullptr);
    AudioHandler& audio = *AudioHandler::instance;
    // A name must exist and also hold a clip, because a null entry would pass a plain lookup. The
    // length limits catch clips that are practically empty or far too long for an effect. When a
    // sound is renamed in the game, this list has to follow.
    for (const char* name :
         {"key_pickUp", "key_UIReveal", "UI_shop_select_slot", "UI_shop_category",
          "UI_skin_progress", "chest_open", "chestRoom_open", "chestRoom_showKeys", "moneyGet",
          "giftJump", "giftOpen", "exposedGift_show", "treasure_open", "eat", "coin", "wallBreak",
          "jump", "win", "fail"}) {
        auto it = audio.clips.find(name);
        ASSERT_TRUE(it != audio.clips.end() && it->second) << name;
        EXPECT_GT(it->second->length(), 0.02f) << name;
        EXPECT_LT(it->second->length(), 1.5f) << name << " is a short effect";
    }
    ASSERT_TRUE(audio.music.count(Content::kMainMusic));
    EXPECT_TRUE(audio.musicSource->isPlaying());
    EXPECT_TRUE(audio.musicSource->loop());
    EXPECT_FALSE(User::instance->namesDatabase->GetMaleName().empty());
}

}  // namespace

/*
 * Splits playback over three sources: one-shots, a looping effect and music. Awake picks the live
 * handler and loads the switches, Start ties it to the restart, scene-load and hub events, and
 * OnDestroy drops the two global subscriptions. The switches are static and so shared by all
 * handlers, while the sources, clip maps and rapid sequence belong to one handler. A request made
 * with its switch off, or with an unknown key, ends silently.
 */
#include "game/core/audio_handler.h"

#include "engine/audio/source.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tweens.h"
#include "game/core/user.h"

namespace HC::Core {

namespace {
constexpr const char* kMusicKey = "music";
constexpr const char* kSoundsKey = "sounds";
}  // namespace

void AudioHandler::Awake() {
    // A later handler leaves before DontDestroyOnLoad, so it stays an ordinary object of its
    // scene.
    if (instance) return;
    // Must be set before LoadAudioSettings, because SetMusicOn reaches the music source through
    // it.
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    LoadAudioSettings();
}

void AudioHandler::Start() {
    // An idle handler must not subscribe, or restarts and scene loads would be handled twice.
    if (instance != this) return;
    restartSubscription_ = User::onRestartGlobal() += [this] { StopSources(); };
    // The handler outlives the scene: every newly loaded scene brings a hub
    // of its own to follow and a level whose music must play again (a
    // restart stopped it).
    sceneSubscription_ = engine::SceneManager::sceneLoaded() += [this](engine::Scene*) {
        AttachToHub();
        if (musicOn_ && musicSource && !musicSource->isPlaying()) musicSource->Play();
    };
    AttachToHub();
}

void AudioHandler::AttachToHub() {
    User* user = User::instance;
    // Start and the scene-load event can both meet the same hub; without this test its pause and
    // resume would be subscribed twice.
    if (!user || user == hub_.get()) return;
    hub_ = engine::Ref<User>(user);
    user->onGamePaused += [this] { PauseSources(); };
    user->onGameResume += [this] { PlaySources(); };
}

void AudioHandler::OnDestroy() {
    if (instance != this) return;
    // The global events outlive the handler (process shut-down, tests).
    if (restartSubscription_) User::onRestartGlobal().Unsubscribe(restartSubscription_);
    if (sceneSubscription_) engine::SceneManager::sceneLoaded().Unsubscribe(sceneSubscription_);
    // The sequence loops without end and holds a bare pointer to the source, so it has to be
    // killed before the handler is gone.
    StopRapidPlay();
    instance = nullptr;
}

void AudioHandler::SetMusicOn(bool on) {
    // Stored before the checks, so the switch changes even when there is no live handler or music
    // source to act on.
    musicOn_ = on;
    if (!instance || !instance->musicSource) return;
    engine::AudioSource* source = instance->musicSource;
    if (on && !source->isPlaying())
        source->Play();
    else if (!on && source->isPlaying())
        source->Stop();
}

void AudioHandler::LoadAudioSettings() {
    // A stored 1 switches on; other values leave the switch as it stands. With nothing stored and
    // a true default, the fallback is 1 and the music starts.
    if (engine::PlayerPrefs::GetInt(kMusicKey, defaultMusicOnState ? 1 : 0) == 1) SetMusicOn(true);
    if (engine::PlayerPrefs::GetInt(kSoundsKey, defaultSoundOnState ? 1 : 0) == 1) soundsOn = true;
}

void AudioHandler::SaveAudioSettings() {
    engine::PlayerPrefs::SetInt(kMusicKey, musicOn_ ? 1 : 0);
    engine::PlayerPrefs::SetInt(kSoundsKey, soundsOn ? 1 : 0);
}

// Null stands for both a missing key and an entry without a clip. The result points into the map,
// so it holds while that entry stays.
const std::shared_ptr<engine::AudioClip>* AudioHandler::FindClip(std::string_view clipKey) const {
    auto it = clips.find(clipKey);
    return it != clips.end() && it->second ? &it->second : nullptr;
}

void AudioHandler::PlayClip(std::string_view clipKey) {
    if (!soundsOn || !soundSource) return;
    if (auto* clip = FindClip(clipKey)) soundSource->PlayOneShot(*clip);
}

void AudioHandler::PlayClip(std::string_view clipKey, float volume, float pitch) {
    if (!soundsOn || !soundSource) return;
    auto* clip = FindClip(clipKey);
    if (!clip) return;
    soundSource->SetPitch(pitch);
    soundSource->PlayOneShot(*clip, volume);
}

void AudioHandler::PlayClipLoop(std::string_view clipKey) {
    if (!soundsOn || !soundLoopSource) return;
    auto* clip = FindClip(clipKey);
    if (!clip) return;
    soundLoopSource->SetClip(*clip);
    soundLoopSource->Play();
}

void AudioHandler::LoadMusic(std::string_view musicKey) {
    if (!musicOn_ || !musicSource) return;
    auto it = music.find(musicKey);
    if (it == music.end() || !it->second) return;
    musicSource->SetClip(it->second);
    musicSource->Play();
}

void AudioHandler::PlayRapid(std::string_view clipKey, float delay) {
    if (!soundsOn || !soundSource) return;
    auto* found = FindClip(clipKey);
    if (!found) return;
    // The old repetition ends only after the new clip is found; an unknown key leaves it running.
    StopRapidPlay();
    engine::AudioSource* source = soundSource;
    // The callback keeps its own share of the clip, so the clip outlives a change to the map.
    std::shared_ptr<engine::AudioClip> clip = *found;
    // The sound comes before the interval in each round: with a delay of 0.2 it falls at about 0,
    // 0.2 and 0.4 seconds. A loop count of -1 repeats until killed.
    rapidVar = engine::Tweens::Sequence()
                   .AppendCallback([source, clip] { source->PlayOneShot(clip); })
                   .AppendInterval(delay)
                   .SetLoops(-1)
                   .SetTarget(gameObject());
}

void AudioHandler::StopRapidPlay() {
    rapidVar.Kill();
    rapidVar = engine::Sequence();
}

void AudioHandler::StopSources() {
    if (soundLoopSource) soundLoopSource->Stop();
    if (musicSource) musicSource->Stop();
}

void AudioHandler::PauseSources() {
    if (musicSource) musicSource->Pause();
    if (soundLoopSource) soundLoopSource->Pause();
}

// Plays again what the pause stopped, and the music only while it is on.
void AudioHandler::PlaySources() {
    if (musicSource && musicOn_) {
        // Paused music goes on from where it was; stopped music has to be started with Play.
        if (musicSource->isPaused())
            musicSource->UnPause();
        else if (!musicSource->isPlaying())
            musicSource->Play();
    }
    if (soundLoopSource && soundLoopSource->isPaused()) soundLoopSource->UnPause();
}

}  // namespace HC::Core

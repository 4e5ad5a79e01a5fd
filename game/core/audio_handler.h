#pragma once
// Plays the game's sound effects and music by name, remembers whether sounds
// and music are switched on, and stores both switches ("sounds", "music").
// The first handler of the process becomes the live one and survives scene
// loads; a handler created later (a reloaded scene) stays idle.

#include <map>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {
class AudioClip;
class AudioSource;
class Mixer;
}  // namespace engine

namespace engine {
class Scene;
}

namespace HC::Core {

class User;

class AudioHandler : public engine::Component {
  public:
    using ClipMap = std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>>;

    static inline AudioHandler* instance = nullptr;
    // Authored; nothing plays through it directly.
    engine::Mixer* master = nullptr;
    bool defaultSoundOnState = true;
    bool defaultMusicOnState = true;
    // Both switches start off until the first handler loads them.
    static inline bool soundsOn = false;
    static bool musicOn() { return musicOn_; }
    // Starts the music when switched on, stops it when switched off.
    static void SetMusicOn(bool on);

    engine::AudioSource* musicSource = nullptr;
    engine::AudioSource* soundSource = nullptr;
    engine::AudioSource* soundLoopSource = nullptr;
    ClipMap music;
    ClipMap clips;
    // The running rapid repetition, inactive when none.
    engine::Sequence rapidVar;

    void LoadAudioSettings();
    void SaveAudioSettings();
    void PlayClip(std::string_view clipKey);
    void PlayClip(std::string_view clipKey, float volume, float pitch);
    void PlayClipLoop(std::string_view clipKey);
    void LoadMusic(std::string_view musicKey);
    // Plays the clip every `delay` seconds (scaled time) until stopped;
    // replaces a running repetition.
    void PlayRapid(std::string_view clipKey, float delay);
    void StopRapidPlay();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static inline bool musicOn_ = false;
    const std::shared_ptr<engine::AudioClip>* FindClip(std::string_view clipKey) const;
    void StopSources();
    void PauseSources();
    void PlaySources();
    // Follows the pause and resume of the scene's hub, once per hub.
    void AttachToHub();

    engine::Event<>::Id restartSubscription_ = 0;
    engine::Event<engine::Scene*>::Id sceneSubscription_ = 0;
    engine::Ref<User> hub_;
};

}  // namespace HC::Core

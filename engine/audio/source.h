#pragma once
// A sound emitter on an object: one clip played (and maybe looped) at a time,
// plus any number of one-shots layered over it. Its clock runs with the
// game's unscaled time times the pitch, whether or not a device makes sound.

#include <memory>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/core/object.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops what the source was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // clamped to 0..3
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake = false;  // plays the clip when the source is enabled

    // Plays the clip from the start (restarting it if it was playing).
    void Play();
    // Plays a clip once over whatever is playing, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot.
    void Stop();

    // True while the clip or a one-shot plays, paused or not.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // Engine use: advances the clocks by one frame and updates the voices.
    void Advance(float unscaledDelta);

  private:
    struct Playback {
        uint64_t voice = 0;
        std::shared_ptr<AudioClip> clip;
        double time = 0.0;  // seconds into the clip
        float volumeScale = 1.0f;
        bool loop = false;
        long startFrame = 0;  // no advance in the frame it started
    };

    Playback StartPlayback(std::shared_ptr<AudioClip> clip, float volumeScale, bool loop);
    void StopPlayback(Playback& p);
    // True while the playback goes on.
    bool AdvancePlayback(Playback& p, float delta);
    void PushParams();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
    bool hasMain_ = false;
    Playback main_;
    std::vector<Playback> oneShots_;
};

}  // namespace engine

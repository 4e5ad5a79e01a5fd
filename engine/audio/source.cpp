/*
 * Plays a main clip and layered one-shots, keeping a clock for each and a mixer voice that follows
 * it. The source's own clocks decide when a playback ends, and Advance moves them once a frame.
 * Volume, pitch, mute, loop and pause reach the voices through PushParams, which setters call at
 * once and Advance repeats. hasMain_ tells whether main_ is live, so it is checked before main_ is
 * used.
 */
#include "engine/audio/source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sources.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// A clip counts as ended within a hair of its length, so float frame times
// that add up to the length end it on that frame.
constexpr double kEndEpsilon = 1e-6;
}  // namespace

AudioSource::AudioSource() {
    AudioSources::Register(this);
}

AudioSource::~AudioSource() {
    // The mixer's voices hold their clip themselves and would play on without their source.
    Stop();
    AudioSources::Unregister(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // One-shots have their own clips and play on.
    if (hasMain_) {
        StopPlayback(main_);
        hasMain_ = false;
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushParams();
}
void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.0f, 3.0f);
    PushParams();
}
void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    // A playback carries its own loop flag, so the running one is updated too; one-shots stay
    // unlooped.
    if (hasMain_) main_.loop = loop;
    PushParams();
}
void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushParams();
}

AudioSource::Playback AudioSource::StartPlayback(std::shared_ptr<AudioClip> clip, float volumeScale,
                                                 bool loop) {
    Playback p;
    p.clip = std::move(clip);
    p.volumeScale = volumeScale;
    p.loop = loop;
    p.startFrame = Time::frameCount();
    float gain = mute_ ? 0.0f : volume_ * volumeScale * AudioListener::volume();
    // Knows the listener's pause but not paused_, which is why Play clears that flag first and
    // PlayOneShot pushes again on a paused source.
    p.voice = Audio::mixer().Start(p.clip, 0.0, {gain, pitch_, loop, AudioListener::pause()});
    return p;
}

void AudioSource::StopPlayback(Playback& p) {
    if (p.voice) Audio::mixer().Stop(p.voice);
    // Voice ids are never 0, so stopping twice does nothing.
    p.voice = 0;
}

void AudioSource::Play() {
    if (!clip_) return;
    if (hasMain_) StopPlayback(main_);
    paused_ = false;
    main_ = StartPlayback(clip_, 1.0f, loop_);
    hasMain_ = true;
    PushParams();  // one-shots resume with the clip
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    oneShots_.push_back(StartPlayback(std::move(clip), std::max(0.0f, volumeScale), false));
    if (paused_) PushParams();
}

void AudioSource::Pause() {
    // An idle source does not become paused, which would hold back its next one-shot.
    if (!isPlaying()) return;
    paused_ = true;
    PushParams();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    PushParams();
}

void AudioSource::Stop() {
    if (hasMain_) StopPlayback(main_);
    hasMain_ = false;
    for (Playback& p : oneShots_)
        StopPlayback(p);
    oneShots_.clear();
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return hasMain_ || !oneShots_.empty();
}

float AudioSource::time() const {
    return hasMain_ ? static_cast<float>(main_.time) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!hasMain_) return;
    double length = main_.clip->length();
    main_.time = std::clamp(double(seconds), 0.0, std::max(0.0, length));
    // The mixer counts in clip frames: 1.5 s at 44100 Hz is frame 66150.
    Audio::mixer().Seek(main_.voice, main_.time * main_.clip->frequency());
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::AdvancePlayback(Playback& p, float delta) {
    if (p.startFrame == Time::frameCount()) return true;
    p.time += double(delta) * pitch_;
    const double length = p.clip->length();
    if (p.time < length - kEndEpsilon) return true;
    // A looping clip of zero length ends here, as fmod by zero would make the time NaN.
    if (p.loop && length > 0.0) {
        // Keeps the overshoot: 2.03 s in a 2 s clip becomes 0.03. A time just short of the end
        // comes back unchanged from fmod, so the next line wraps it to 0.
        p.time = std::fmod(p.time, length);
        if (p.time > length - kEndEpsilon) p.time = 0.0;
        return true;
    }
    StopPlayback(p);
    return false;
}

void AudioSource::Advance(float unscaledDelta) {
    if (!paused_ && !AudioListener::pause()) {
        if (hasMain_ && !AdvancePlayback(main_, unscaledDelta)) hasMain_ = false;
        std::erase_if(oneShots_, [&](Playback& p) { return !AdvancePlayback(p, unscaledDelta); });
        if (!isPlaying()) paused_ = false;
    }
    // Listener changes reach the voices here, once a frame.
    PushParams();
}

void AudioSource::PushParams() {
    Mixer& mixer = Audio::mixer();
    const bool paused = paused_ || AudioListener::pause();
    // Mute only zeroes the gain, so the clocks run on. Volume 0.5, listener 0.8 and a one-shot
    // scale of 0.5 give a gain of 0.2.
    const float base = mute_ ? 0.0f : volume_ * AudioListener::volume();
    auto push = [&](const Playback& p) {
        mixer.Update(p.voice, {base * p.volumeScale, pitch_, p.loop, paused});
    };
    if (hasMain_) push(main_);
    for (const Playback& p : oneShots_)
        push(p);
}

}  // namespace engine

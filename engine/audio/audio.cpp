/*
 * Owns the sound device, the mixer and the list of live sources, all in one function-local state.
 * Two threads work on it: the device's thread calls back for samples, which the mixer renders,
 * while the game's thread advances every source at the end of each frame. With the silent backend
 * nothing renders the mixer, but the sources keep their own clocks and so still end and loop on
 * time.
 */
#include "engine/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/source.h"
#include "engine/audio/sources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// The mixer belongs to this state rather than to the device, so voices can be started and updated
// whether or not a device is open.
struct AudioState {
    Mixer mixer;
    AudioBackend backend = AudioBackend::Silent;
    SDL_AudioDeviceID device = 0;
    int frequency = 48000;
    int channels = 2;
    float listenerVolume = 1.0f;
    bool listenerPause = false;
    std::vector<AudioSource*> sources;
    bool hookInstalled = false;
};

AudioState& S() {
    static AudioState s;
    return s;
}

// SDL gives the size in bytes: 4096 bytes of stereo float are 4096 / (4 * 2) = 512 frames. Runs on
// the device's thread, so shared voices are reached only through the mixer's lock.
void Callback(void*, Uint8* stream, int bytes) {
    auto& s = S();
    size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * s.channels);
    s.mixer.Render(reinterpret_cast<float*>(stream), frames, s.channels, s.frequency);
}

bool OpenDevice() {
    auto& s = S();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("audio: no sound system (") + SDL_GetError() +
                  "), using the silent backend");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = Callback;
    SDL_AudioSpec have{};
    // Rate and channels follow the device; the samples stay float.
    s.device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (s.device == 0) {
        Log::Info(std::string("audio: no sound device (") + SDL_GetError() +
                  "), using the silent backend");
        // Gives back the subsystem taken above; SDL counts these calls, so each successful init
        // needs one quit.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Stored before the device is unpaused, because the callback reads both without a lock. SDL
    // opens devices paused, so no callback has run yet.
    s.frequency = have.freq;
    s.channels = have.channels;
    SDL_PauseAudioDevice(s.device, 0);
    Log::Info("audio: device open, " + std::to_string(have.freq) + " Hz, " +
              std::to_string(int(have.channels)) + " channels");
    return true;
}
}  // namespace

AudioBackend Audio::Init(AudioBackend wanted) {
    // A repeated Init closes the earlier device first instead of leaving two open.
    Shutdown();
    auto& s = S();
    if (wanted != AudioBackend::Silent && OpenDevice()) {
        s.backend = AudioBackend::Device;
    } else {
        s.backend = AudioBackend::Silent;
        if (wanted == AudioBackend::Silent) Log::Info("audio: silent backend");
    }
    return s.backend;
}

void Audio::Shutdown() {
    auto& s = S();
    // Zero means no device, so calling this twice, or before Init, does no harm.
    if (s.device) {
        SDL_CloseAudioDevice(s.device);  // waits for the callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.device = 0;
    }
    s.backend = AudioBackend::Silent;
}

AudioBackend Audio::backend() {
    return S().backend;
}
int Audio::outputFrequency() {
    return S().frequency;
}
int Audio::outputChannels() {
    return S().channels;
}
Mixer& Audio::mixer() {
    return S().mixer;
}

float AudioListener::volume() {
    return S().listenerVolume;
}
// Only stored here; each source applies it when it next pushes its parameters, at the latest in
// the end-of-frame step.
void AudioListener::SetVolume(float volume) {
    S().listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}
bool AudioListener::pause() {
    return S().listenerPause;
}
void AudioListener::SetPause(bool paused) {
    S().listenerPause = paused;
}

// Called from the source's constructor. The first source installs the hook, which stays for good
// and serves later sources through the list.
void AudioSources::Register(AudioSource* source) {
    auto& s = S();
    s.sources.push_back(source);
    if (!s.hookInstalled) {
        s.hookInstalled = true;
        // After the frame's updates, so a clip started this frame is heard
        // from this frame on and its clock starts with the next one.
        Runtime::AddHook(
            FramePhase::EndOfFrame, [] { AudioSources::Step(); }, -100);
    }
}

void AudioSources::Unregister(AudioSource* source) {
    std::erase(S().sources, source);
}

void AudioSources::Step() {
    const float delta = Time::unscaledDeltaTime();
    // Advancing a source must not create or destroy sources, since that would change the list
    // during the loop.
    for (AudioSource* source : S().sources)
        source->Advance(delta);
}

}  // namespace engine

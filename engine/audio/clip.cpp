/*
 * Makes clips from float samples or WAV files. Both routes end in FromPcm, which checks the format
 * before the private constructor divides by the channel count. For a WAV, SDL loads the bytes and
 * converts them to float in a work buffer first; failures are logged and return null.
 */
#include "engine/audio/clip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

// The frame count is rounded down: 7 stereo samples make 3 frames and keep 6 samples. It is
// computed from the member, not the moved-from parameter, which works because the data is declared
// before it.
AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(data)),
      channels_(channels),
      frequency_(frequency),
      frames_(data_.size() / static_cast<size_t>(channels)) {
    data_.resize(frames_ * channels_);  // drop a trailing partial frame
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<float> samples,
                                              int channels, int frequency) {
    if (channels < 1 || frequency < 1) {
        Log::Warning("audio: clip '" + name + "' needs at least one channel and a sample rate");
        return nullptr;
    }
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) {
        Log::Warning("audio: cannot read '" + path.string() + "': " + SDL_GetError());
        return nullptr;
    }
    // Convert to float at the file's own rate and channel count; the mixer
    // resamples on the fly.
    SDL_AudioCVT cvt;
    // A negative result is a failure; 0 means the data is float already and needs no conversion.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, wav.channels,
                          wav.freq) < 0) {
        Log::Warning("audio: cannot convert '" + path.string() + "': " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest stage: 16-bit samples at
    // least double in size as float.
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Warning("audio: cannot convert '" + path.string() + "': " + SDL_GetError());
        return nullptr;
    }
    // The converted size can be smaller than the work buffer, so only this many bytes hold
    // samples.
    size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return FromPcm(path.stem().string(), std::move(samples), wav.channels, wav.freq);
}

}  // namespace engine

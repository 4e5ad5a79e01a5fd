#pragma once
// Sound effects made in code: tones with pitch sweeps, noise bursts, and
// envelopes, mixed and joined into mono clips. Enough for pickups, clicks,
// whooshes and jingles without shipping sound files.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip.h"

namespace engine::synth {

constexpr int kSampleRate = 44100;

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain is a level 0..1. The release
// is taken from the end of the sound.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
    float Gain(float t, float duration) const;
};

struct Tone {
    float startHz = 440.0f;
    float endHz = 440.0f;  // a different end sweeps the pitch exponentially
    float seconds = 0.2f;
    Waveform wave = Waveform::Sine;
    float amplitude = 0.5f;
    Envelope envelope;
};

using Samples = std::vector<float>;

Samples Render(const Tone& tone, int rate = kSampleRate);
// White noise, the same for the same seed; `smoothing` 0..1 darkens it.
Samples Noise(float seconds, float amplitude, Envelope envelope, uint32_t seed = 1,
              float smoothing = 0.0f, int rate = kSampleRate);
Samples Silence(float seconds, int rate = kSampleRate);
// Adds `source` into `target` from `atSeconds` on, growing it as needed.
void MixInto(Samples& target, const Samples& source, float atSeconds = 0.0f, float gain = 1.0f,
             int rate = kSampleRate);
Samples Concat(const std::vector<Samples>& parts);
// Scales so the loudest sample reaches `peak`.
void Normalize(Samples& samples, float peak = 0.9f);
std::shared_ptr<AudioClip> MakeClip(std::string name, Samples samples, int rate = kSampleRate);

}  // namespace engine::synth

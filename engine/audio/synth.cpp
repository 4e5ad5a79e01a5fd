/*
 * Builds sound as plain float buffers and wraps the result in a one-channel AudioClip. Render and
 * Noise size a buffer through Frames, then compute each sample as amplitude times envelope gain
 * times a wave or noise value. MixInto and Concat combine such buffers, Normalize sets the final
 * level, and MakeClip hands the samples over. A buffer doesn't carry its sample rate, so the same
 * rate has to be passed at each step.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {
// Rounds to the nearest frame, so 0.2 s at 44100 Hz is 8820 frames; zero or negative lengths give
// an empty buffer.
size_t Frames(float seconds, int rate) {
    return seconds > 0.0f ? static_cast<size_t>(std::lround(double(seconds) * rate)) : 0;
}

float Wave(Waveform wave, double phase) {  // phase in cycles, 0..1
    switch (wave) {
        case Waveform::Sine:
            return float(std::sin(2.0 * std::numbers::pi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            return float(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Waveform::Saw:
            return float(2.0 * phase - 1.0);
    }
    return 0.0f;
}
}  // namespace

float Envelope::Gain(float t, float duration) const {
    if (t < 0.0f || t > duration) return 0.0f;
    float level;
    if (attack > 0.0f && t < attack) {
        level = t / attack;
    } else if (decay > 0.0f && t < attack + decay) {
        level = 1.0f + (sustain - 1.0f) * (t - attack) / decay;
    } else {
        level = sustain;
    }
    // Release scales whatever level was reached, so a sound too short to finish its attack or
    // decay still fades to zero at the end.
    const float untilEnd = duration - t;
    if (release > 0.0f && untilEnd < release) level *= untilEnd / release;
    return level;
}

Samples Render(const Tone& tone, int rate) {
    Samples out(Frames(tone.seconds, rate));
    // The sweep uses a ratio of frequencies, which needs both ends positive; otherwise the tone
    // stays at startHz.
    const bool sweep = tone.endHz != tone.startHz && tone.startHz > 0.0f && tone.endHz > 0.0f;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(double(i) / rate);
        const double u = tone.seconds > 0.0f ? double(t) / tone.seconds : 0.0;
        // Equal times give equal ratios: a sweep from 220 to 880 Hz passes 440 Hz halfway.
        const double hz =
            sweep ? tone.startHz * std::pow(double(tone.endHz) / tone.startHz, u) : tone.startHz;
        out[i] = tone.amplitude * tone.envelope.Gain(t, tone.seconds) * Wave(tone.wave, phase);
        // Phase is accumulated per sample, not computed from the time, so a changing pitch causes
        // no jumps in the wave.
        phase = std::fmod(phase + hz / rate, 1.0);
    }
    return out;
}

Samples Noise(float seconds, float amplitude, Envelope envelope, uint32_t seed, float smoothing,
              int rate) {
    Samples out(Frames(seconds, rate));
    // Xorshift started from zero yields only zeros, so seed 0 gets a fixed substitute.
    uint32_t x = seed ? seed : 0x9e3779b9u;
    // Capped below 1 because a weight of 1 would hold the filter at its initial zero and give
    // silence.
    const float keep = std::clamp(smoothing, 0.0f, 0.99f);
    float last = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        x ^= x << 13;  // xorshift32: cheap and the same on every machine
        x ^= x >> 17;
        x ^= x << 5;
        const float white = float(x) / float(UINT32_MAX) * 2.0f - 1.0f;
        last = keep * last + (1.0f - keep) * white;
        out[i] = amplitude * envelope.Gain(float(double(i) / rate), seconds) * last;
    }
    return out;
}

Samples Silence(float seconds, int rate) {
    return Samples(Frames(seconds, rate), 0.0f);
}

void MixInto(Samples& target, const Samples& source, float atSeconds, float gain, int rate) {
    const size_t offset = Frames(atSeconds, rate);
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    for (size_t i = 0; i < source.size(); ++i)
        target[offset + i] += gain * source[i];
}

Samples Concat(const std::vector<Samples>& parts) {
    Samples out;
    for (const Samples& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

void Normalize(Samples& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // A silent or empty buffer has no peak to scale from, and dividing by it would fail.
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : samples)
        s *= scale;
}

std::shared_ptr<AudioClip> MakeClip(std::string name, Samples samples, int rate) {
    return AudioClip::FromPcm(std::move(name), std::move(samples), 1, rate);
}

}  // namespace engine::synth

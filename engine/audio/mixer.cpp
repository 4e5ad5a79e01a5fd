/*
 * Sums playing voices into interleaved float output, resampling each by linear interpolation. The
 * game's thread adds, changes and removes voices by id, and the device's thread renders them and
 * then drops those that ended; one mutex guards the list for both. An id may therefore outlive its
 * voice, and calls with such an id do nothing.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The clip's sample for one output channel at a whole frame.
float ChannelSample(const AudioClip& clip, size_t frame, int outChannel, int outChannels) {
    // Mono output averages the clip's channels, so 0.2 and 0.6 give 0.4 and folding cannot exceed
    // the loudest channel. Otherwise channels map one to one, and outputs beyond those of a
    // multi-channel clip stay silent.
    const int n = clip.channels();
    if (outChannels == 1 && n > 1) {
        float sum = 0.0f;
        for (int c = 0; c < n; ++c)
            sum += clip.Sample(frame, c);
        return sum / float(n);
    }
    if (n == 1) return clip.Sample(frame, 0);
    return outChannel < n ? clip.Sample(frame, outChannel) : 0.0f;
}

void MixOne(float* out, size_t frames, int outChannels, int outFrequency, MixVoice& v) {
    const AudioClip& clip = *v.clip;
    const size_t length = clip.samples();
    // An empty clip has no frame to read. Without looping it ends at once; with looping it stays
    // as a silent voice.
    if (length == 0) {
        v.finished = !v.loop;
        return;
    }
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device moves 0.91875
    // each time. Pitch 0 stays on the same spot.
    const double step = double(v.pitch) * clip.frequency() / outFrequency;
    for (size_t f = 0; f < frames; ++f) {
        const size_t i0 = static_cast<size_t>(v.position);
        const float frac = static_cast<float>(v.position - double(i0));
        size_t i1 = i0 + 1;
        bool hasNext = i1 < length;
        // The last frame of a loop blends into the first, which avoids a click at the seam;
        // without looping it blends towards silence.
        if (!hasNext && v.loop) {
            i1 = 0;
            hasNext = true;
        }
        for (int c = 0; c < outChannels; ++c) {
            float a = ChannelSample(clip, i0, c, outChannels);
            float b = hasNext ? ChannelSample(clip, i1, c, outChannels) : 0.0f;
            // Position 2.25 between samples 0.4 and 0.8 gives 0.4 + 0.4 * 0.25 = 0.5. Added, not
            // assigned, so earlier voices remain.
            out[f * outChannels + c] += v.gain * (a + (b - a) * frac);
        }
        v.position += step;
        if (v.position >= double(length)) {
            if (!v.loop) {
                v.finished = true;
                return;
            }
            // Keeps the overshoot, so a loop of 100 frames reaching 100.4 goes on at 0.4 and does
            // not drift. It also copes with a step longer than the clip.
            v.position = std::fmod(v.position, double(length));
        }
    }
}
}  // namespace

void MixVoices(float* out, size_t frames, int outChannels, int outFrequency,
               std::vector<MixVoice>& voices) {
    std::fill(out, out + frames * outChannels, 0.0f);
    if (outChannels < 1 || outFrequency < 1) return;
    for (MixVoice& v : voices)
        if (v.clip && !v.paused && !v.finished) MixOne(out, frames, outChannels, outFrequency, v);
    // Clamped after all voices are in, since a loud partial sum may be brought back by a later
    // voice.
    for (size_t i = 0; i < frames * outChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

uint64_t Mixer::Start(std::shared_ptr<const AudioClip> clip, double positionFrames, Params params) {
    std::lock_guard lock(mutex_);
    MixVoice v;
    v.id = nextId_++;
    v.clip = std::move(clip);
    v.position = positionFrames;
    v.gain = params.gain;
    v.pitch = params.pitch;
    v.loop = params.loop;
    v.paused = params.paused;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// The caller must hold the lock, and may use the pointer only until the list next changes.
MixVoice* Mixer::Find(uint64_t id) {
    for (MixVoice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void Mixer::Update(uint64_t id, Params params) {
    std::lock_guard lock(mutex_);
    if (MixVoice* v = Find(id)) {
        v->gain = params.gain;
        v->pitch = params.pitch;
        v->loop = params.loop;
        v->paused = params.paused;
    }
}

void Mixer::Seek(uint64_t id, double positionFrames) {
    std::lock_guard lock(mutex_);
    if (MixVoice* v = Find(id)) {
        v->position = positionFrames;
        // A voice that ended but is still listed plays again from the new position.
        v->finished = false;
    }
}

void Mixer::Stop(uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const MixVoice& v) { return v.id == id; });
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::Render(float* out, size_t frames, int outChannels, int outFrequency) {
    std::lock_guard lock(mutex_);
    MixVoices(out, frames, outChannels, outFrequency, voices_);
    // Under the same lock as the rendering, so no other call comes between a voice ending and its
    // removal.
    std::erase_if(voices_, [](const MixVoice& v) { return v.finished; });
}

}  // namespace engine

#pragma once
// The mixer: every playing voice summed into the output stream. The game's
// thread starts, updates and stops voices; the device's thread renders them.
// Both sides meet under one short lock, so a voice is never half-updated.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/clip.h"

namespace engine {

struct MixVoice {
    uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // in frames of the clip
    float gain = 1.0f;      // everything applied: volume, mute, listener
    float pitch = 1.0f;     // 2 plays twice as fast, an octave up
    bool loop = false;
    bool paused = false;
    bool finished = false;  // reached its end without looping
};

// Renders `frames` frames of interleaved output (overwriting `out`), with
// each voice resampled by its pitch and the ratio of the rates, and advances
// the voices. A mono clip feeds every output channel; a clip with more
// channels than the output is folded down. The sum is clamped to -1..1.
void MixVoices(float* out, size_t frames, int outChannels, int outFrequency,
               std::vector<MixVoice>& voices);

class Mixer {
  public:
    struct Params {
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
    };

    // Returns the voice's id (never 0).
    uint64_t Start(std::shared_ptr<const AudioClip> clip, double positionFrames, Params params);
    void Update(uint64_t id, Params params);
    void Seek(uint64_t id, double positionFrames);
    void Stop(uint64_t id);
    void StopAll();
    size_t voiceCount() const;

    // Device thread: fills the stream and drops voices that ended.
    void Render(float* out, size_t frames, int outChannels, int outFrequency);

  private:
    MixVoice* Find(uint64_t id);

    mutable std::mutex mutex_;
    std::vector<MixVoice> voices_;
    uint64_t nextId_ = 1;
};

}  // namespace engine

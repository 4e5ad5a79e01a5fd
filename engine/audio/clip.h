#pragma once
// Sound data in memory: interleaved float samples (-1..1) with a channel count
// and a sample rate. Clips are shared and immutable once made, so the mixer's
// thread can read them while the game holds them.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // Samples are interleaved: frame i holds samples[i * channels + c].
    static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<float> samples,
                                              int channels, int frequency);
    // A WAV file converted to float; null (with a logged warning) when it
    // cannot be read.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames: one sample per channel.
    size_t samples() const { return frames_; }
    float length() const { return frequency_ > 0 ? float(double(frames_) / frequency_) : 0.0f; }
    const std::vector<float>& data() const { return data_; }
    // The sample of a channel at a frame; a mono clip answers every channel.
    float Sample(size_t frame, int channel) const {
        return data_[frame * channels_ + (channel < channels_ ? channel : 0)];
    }

  private:
    AudioClip(std::string name, std::vector<float> data, int channels, int frequency);

    std::string name_;
    std::vector<float> data_;
    int channels_;
    int frequency_;
    size_t frames_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A sound: 16-bit samples, interleaved when stereo. Loaded from a WAV file under assets/ (any
// format the file holds is converted; more than two channels are mixed down to two), or made
// in code from samples, as the game's synthesised sounds are, and registered with
// AssetCache::Register.
class AudioClip {
public:
    // Refuses (null, with a log line naming the clip) a frequency below 1 or a channel count
    // other than 1 or 2.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int frequency, int channels = 1);
    // Samples in -1..1; values outside are clipped.
    static std::shared_ptr<AudioClip> FromSamples(std::string name,
                                                  const std::vector<float>& samples, int frequency,
                                                  int channels = 1);
    static std::shared_ptr<AudioClip> LoadAsset(std::string_view path, std::string& error);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }  // samples per second per channel
    int channels() const { return channels_; }    // 1 or 2
    int sampleCount() const { return static_cast<int>(samples_.size()) / channels_; }
    float length() const { return static_cast<float>(sampleCount()) / frequency_; }  // seconds
    const std::vector<int16_t>& samples() const { return samples_; }
    // Unique per clip for the life of the process, so a backend can keep its copy of the data.
    uint64_t id() const { return id_; }

private:
    AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels);

    std::string name_;
    std::vector<int16_t> samples_;
    int frequency_;
    int channels_;
    uint64_t id_;
};

}  // namespace engine

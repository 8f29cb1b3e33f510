/*
 * Builds sound clips from 16-bit samples, float samples or a WAV file. All three ways end in the
 * 16-bit FromSamples, which checks the format, drops an incomplete frame and calls the private
 * constructor, where the clip takes its id from a shared counter.
 */
#include "engine/audio/AudioClip.h"
#include "engine/Assets.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/AssetRef.h"
#include "engine/Log.h"
#include "engine/backend/SdlWav.h"

namespace engine {
namespace {

// Atomic, so that clips made on different threads still get different ids.
std::atomic<uint64_t> nextClipId{1};
// Larger sound files are refused: a minute of 48 kHz stereo is 11 MB.
constexpr size_t kMaxSoundBytes = 64 << 20;

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frequency_(frequency),
      channels_(channels),
      id_(nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int frequency, int channels) {
    // Must come before the division by channels below; it also keeps 0 out of the divisions in
    // sampleCount and length.
    if (frequency < 1 || (channels != 1 && channels != 2)) {
        Log::Error("sound '", name, "': ", frequency, " Hz with ", channels,
                   " channel(s) refused; it needs at least 1 Hz and 1 or 2 channels");
        return nullptr;
    }
    // Integer division rounds down: 5 stereo samples give 5 / 2 * 2 = 4.
    samples.resize(samples.size() / channels * channels);  // a torn last frame is dropped
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), frequency, channels));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name,
                                                  const std::vector<float>& samples, int frequency,
                                                  int channels) {
    std::vector<int16_t> whole(samples.size());
    std::transform(samples.begin(), samples.end(), whole.begin(), [](float sample) {
        // NaN needs its own test, since clamp would not bring it into range and lround has no
        // defined result for it.
        const float clipped = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
        // Scaling by 32767 fits both ends into 16 bits: 1 becomes 32767 and -1 becomes -32767.
        return static_cast<int16_t>(std::lround(clipped * 32767.0f));
    });
    return FromSamples(std::move(name), std::move(whole), frequency, channels);
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(std::string_view path, std::string& error) {
    const std::filesystem::path file = AssetPath(path);
    std::string bytes;
    DecodedSound sound;
    // Decoding is skipped when reading fails, so `error` holds the reason of the step that failed.
    if (!ReadAssetFile(path, kMaxSoundBytes, bytes, error) || !DecodeWav(bytes, sound, error)) {
        error = "sound " + AssetDisplayPath(file) + ": " + error;
        return nullptr;
    }
    return FromSamples(file.stem().string(), std::move(sound.samples), sound.frequency,
                       sound.channels);
}

}  // namespace engine

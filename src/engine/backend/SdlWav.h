#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct DecodedSound {
    int frequency = 0;             // samples per second per channel
    int channels = 0;              // 1 or 2
    std::vector<int16_t> samples;  // interleaved
};

// Reads a WAV file into 16-bit samples with one or two channels; false with `error` set when
// the file is missing or not a WAV SDL can read.
bool DecodeWav(const std::filesystem::path& file, DecodedSound& sound, std::string& error);

}  // namespace engine

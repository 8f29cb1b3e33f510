#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DecodedSound {
    int frequency = 0;             // samples per second per channel
    int channels = 0;              // 1 or 2
    std::vector<int16_t> samples;  // interleaved
};

// Reads a WAV file's bytes into 16-bit samples with one or two channels; false with `error`
// set when they are not a WAV SDL can read. Every chunk must lie inside the bytes, so a damaged
// size is refused before SDL allocates for it; an empty data chunk gives no samples.
bool DecodeWav(std::string_view bytes, DecodedSound& sound, std::string& error);

}  // namespace engine

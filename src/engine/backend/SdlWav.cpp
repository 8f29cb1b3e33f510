/*
 * Turns a WAV file held in memory into interleaved 16-bit samples in two stages: ChunksInside
 * checks the chunk sizes, then DecodeWav has SDL parse the file and convert its format. The output
 * sound is written only after the last step that can fail, so a refused file leaves it as it was.
 */
#include "engine/backend/SdlWav.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr size_t kRiffHeader = 12;  // "RIFF", size, "WAVE"
constexpr size_t kChunkHeader = 8;  // id, size

// Reads from the highest byte down, so the result is the same on any processor: 10 02 00 00 in hex
// gives 528. The caller makes sure four bytes follow `at`.
uint32_t ReadLittle32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

// Walks the chunks after the RIFF header: each must fit in what is left of the file (a last
// chunk may lack its pad byte).
bool ChunksInside(std::string_view bytes, std::string& error) {
    if (bytes.size() < kRiffHeader || bytes.substr(0, 4) != "RIFF" ||
        bytes.substr(8, 4) != "WAVE") {
        error = "not a WAV file (no RIFF WAVE header)";
        return false;
    }
    size_t at = kRiffHeader;
    while (at + kChunkHeader <= bytes.size()) {
        // The sizes are 64-bit, so a claim near 4 GiB cannot wrap around in the comparison or the
        // sum.
        const uint64_t size = ReadLittle32(bytes, at + 4);
        const uint64_t left = bytes.size() - at - kChunkHeader;
        if (size > left) {
            error = "chunk \"" + std::string(bytes.substr(at, 4)) + "\" at byte " +
                    std::to_string(at) + " claims " + std::to_string(size) + " bytes, only " +
                    std::to_string(left) + " follow";
            return false;
        }
        // Chunks start at even offsets, so a size of 5 advances 8 + 5 + 1 = 14 bytes. Fewer than 8
        // bytes left at the end are not taken as a chunk.
        at += kChunkHeader + size + (size & 1);
    }
    return true;
}

}  // namespace

bool DecodeWav(std::string_view bytes, DecodedSound& sound, std::string& error) {
    if (!ChunksInside(bytes, error)) {
        return false;
    }
    SDL_AudioSpec layout;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                        &layout, &data, &length)) {
        error = SDL_GetError();
        return false;
    }
    // Mono stays mono and anything above two channels is mixed down to two; the sample rate is
    // unchanged.
    const int channels = std::min<int>(layout.channels, 2);
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, layout.format, layout.channels, layout.freq, AUDIO_S16SYS,
                          channels, layout.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    // SDL converts in place and may need len_mult times the input while it works, so the buffer is
    // sized for that and not for the result.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * std::max(1, convert.len_mult));
    if (length > 0) {
        std::memcpy(buffer.data(), data, length);
    }
    SDL_FreeWAV(data);
    convert.buf = buffer.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && length > 0 && SDL_ConvertAudio(&convert) < 0) {
        error = SDL_GetError();
        return false;
    }
    // len_cvt is filled in only by a conversion that ran; otherwise the loaded length holds.
    const size_t converted =
        convert.needed && length > 0 ? static_cast<size_t>(convert.len_cvt) : length;
    sound.frequency = layout.freq;
    sound.channels = channels;
    sound.samples.resize(converted / sizeof(int16_t));
    if (!sound.samples.empty()) {
        std::memcpy(sound.samples.data(), buffer.data(), sound.samples.size() * sizeof(int16_t));
    }
    return true;
}

}  // namespace engine

#include "engine/backend/SdlWav.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

bool DecodeWav(const std::filesystem::path& file, DecodedSound& sound, std::string& error) {
    SDL_AudioSpec layout;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &layout, &data, &bytes)) {
        error = SDL_GetError();
        return false;
    }
    const int channels = std::min<int>(layout.channels, 2);
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, layout.format, layout.channels, layout.freq, AUDIO_S16SYS,
                          channels, layout.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    std::vector<Uint8> buffer(static_cast<size_t>(bytes) * std::max(1, convert.len_mult));
    std::memcpy(buffer.data(), data, bytes);
    SDL_FreeWAV(data);
    convert.buf = buffer.data();
    convert.len = static_cast<int>(bytes);
    if (convert.needed && SDL_ConvertAudio(&convert) < 0) {
        error = SDL_GetError();
        return false;
    }
    const size_t converted = convert.needed ? static_cast<size_t>(convert.len_cvt) : bytes;
    sound.frequency = layout.freq;
    sound.channels = channels;
    sound.samples.resize(converted / sizeof(int16_t));
    std::memcpy(sound.samples.data(), buffer.data(), sound.samples.size() * sizeof(int16_t));
    return true;
}

}  // namespace engine

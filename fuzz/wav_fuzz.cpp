// WAV files: any bytes give samples or a message, never a crash or a huge allocation.
#include <string>
#include <string_view>

#include "engine/backend/SdlWav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::DecodedSound sound;
    std::string error;
    engine::DecodeWav(std::string_view(reinterpret_cast<const char*>(data), size), sound, error);
    return 0;
}

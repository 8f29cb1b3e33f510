// TrueType files: any bytes give a font whose atlas bakes, or a message, never a crash.
#include <string>
#include <vector>

#include "engine/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto font =
        engine::Font::FromData("fuzz.ttf", std::vector<uint8_t>(data, data + size), error);
    if (font) {
        font->MeasureWidth("Ammo \xE2\x88\x9E", 24);
    }
    return 0;
}

#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The common CRC-32 (reflected polynomial 0xEDB88320, initial and final value 0xFFFFFFFF), as
// used by zip and PNG: Crc32("123456789") == 0xCBF43926. It guards saved files against damage.
uint32_t Crc32(std::string_view bytes);

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The sound device on OpenAL Soft's default output (ALSOFT_DRIVERS picks the driver: "null"
// is silent, "wave" writes the mix to a file). Null with `error` set when no device opens.
std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string& error);

}  // namespace engine

// Options files: any bytes read as settings or as "damaged" (then kept as .bad before the next
// write), and a change written afterwards reads back; never a crash.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzFiles.h"
#include "game/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = WriteFuzzFile("options/options.json", data, size);
    std::filesystem::remove(file.string() + ".bad");
    std::string error;
    if (!game::OpenOptions(file, error)) {
        std::abort();  // a regular file is always taken
    }
    game::Options changed = game::CurrentOptions();
    changed.invertY = !changed.invertY;
    game::SetOptions(changed);
    game::CommitOptions();
    if (!game::OpenOptions(file, error) || game::CurrentOptions().invertY != changed.invertY) {
        std::abort();  // a change written over any file must read back
    }
    ForgetLog();
    return 0;
}

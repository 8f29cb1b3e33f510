#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Assets.h"
#include "engine/Log.h"

// A private assets folder for one fuzzing process, in memory where the system has it, with the
// game's own assets beside it (so a scene may name the real templates and clips).
inline const std::filesystem::path& FuzzFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("longshot_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        engine::Log::SetEcho(false);
        return made;
    }();
    return folder;
}

// Writes the input as a file under the fuzzing folder and returns its path.
inline std::filesystem::path WriteFuzzFile(std::string_view relative, const uint8_t* data,
                                           size_t size) {
    const std::filesystem::path file = FuzzFolder() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

// The log grows with every input; the fuzzer keeps only what one input says.
inline void ForgetLog() {
    engine::Log::Clear();
}

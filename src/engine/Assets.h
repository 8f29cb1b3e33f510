#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The assets folder: "assets" next to the executable, or beside one of its two parent folders
// (build trees keep the executable a level or two down), never found through the working
// directory. SetAssetRoot overrides it (tests, the --assets option); an empty path returns to
// the folder found next to the executable.
std::filesystem::path AssetRoot();
void SetAssetRoot(std::filesystem::path root);
// Counts the SetAssetRoot calls: a cache of something read from the folder compares it, which
// costs nothing, where building the folder's path would allocate.
uint64_t AssetRootChanges();

// A file under the assets folder: AssetPath("scenes/GamePlay.json").
std::filesystem::path AssetPath(std::string_view relative);

// Reads a file that designer data names by its path under the assets folder
// ("animations/Idle.json") into `bytes`. Refused with `error` saying why: an absolute path, one
// that climbs out of the folder ("../x"), anything but a regular file (a folder, a device, a pipe:
// opened without waiting) and a file larger than `maxBytes`.
bool ReadAssetFile(std::string_view path, size_t maxBytes, std::string& bytes, std::string& error);

// How a file reads in messages: "assets/scenes/GamePlay.json" for one under the assets
// folder, else the path as given.
std::string AssetDisplayPath(const std::filesystem::path& file);

}  // namespace engine

#include "engine/Assets.h"

#include <SDL.h>

#include <optional>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

// How many folders above the executable's own the search goes.
constexpr int kParentLevels = 2;

std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::filesystem::path FindNextToExecutable() {
    char* base = SDL_GetBasePath();
    if (!base) {
        Log::Error("assets: the executable's folder is unknown (", SDL_GetError(),
                   "); give the assets folder with --assets");
        return "<unknown assets folder>";
    }
    const std::filesystem::path executableFolder = std::filesystem::path(base).parent_path();
    SDL_free(base);
    std::filesystem::path folder = executableFolder;
    for (int level = 0; level <= kParentLevels; ++level) {
        std::error_code ignored;
        if (std::filesystem::is_directory(folder / "assets", ignored)) {
            return folder / "assets";
        }
        folder = folder.parent_path();
    }
    Log::Error("assets: no assets folder next to ", executableFolder.string(),
               " or up to two folders above it");
    return executableFolder / "assets";
}

}  // namespace

std::filesystem::path AssetRoot() {
    if (!Override()) {
        static const std::filesystem::path found = FindNextToExecutable();
        return found;
    }
    return *Override();
}

void SetAssetRoot(std::filesystem::path root) {
    if (root.empty()) {
        Override().reset();
    } else {
        Override() = std::move(root);
    }
}

std::filesystem::path AssetPath(std::string_view relative) {
    return AssetRoot() / relative;
}

std::string AssetDisplayPath(const std::filesystem::path& file) {
    std::filesystem::path root = AssetRoot().lexically_normal();
    if (!root.has_filename()) {
        root = root.parent_path();  // "assets/" names the same folder as "assets"
    }
    const std::filesystem::path relative = file.lexically_normal().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") {
        return file.string();
    }
    return (root.filename() / relative).string();
}

}  // namespace engine

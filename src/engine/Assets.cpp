/*
 * Decides which folder assets are read from and reads files beneath it. A root given to
 * SetAssetRoot wins; otherwise the folder is searched for on first need and the result is kept for
 * the rest of the run. ReadAssetFile checks the path before joining it to the root, then opens the
 * file and judges kind and size on the open descriptor before reading.
 */
#include "engine/Assets.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
    // SDL ends the base path with a separator, and parent_path() here only drops it: "/opt/game/"
    // becomes "/opt/game". Without this the first climb below would strip the separator instead of
    // a folder.
    const std::filesystem::path executableFolder = std::filesystem::path(base).parent_path();
    SDL_free(base);
    std::filesystem::path folder = executableFolder;
    // From "/w/build/bin" this tries "/w/build/bin/assets", "/w/build/assets" and "/w/assets", and
    // the nearest one wins.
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

// Only paths that stay inside the folder: relative, with no ".." part.
bool StaysInside(const std::filesystem::path& path) {
    // Joining a path that has a root can replace the folder on its left, so it must be refused
    // before AssetPath.
    if (path.has_root_path()) {
        return false;
    }
    for (const std::filesystem::path& part : path) {
        // Whole parts are compared: "a..b" passes, while "a/../b" is refused even though it would
        // end up inside.
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// Reads an open regular file of `size` bytes; false when it is shorter or fails.
bool ReadWhole(int fd, size_t size, std::string& bytes) {
    bytes.resize(size);
    size_t done = 0;
    while (done < size) {
        // A read may deliver fewer bytes than asked for, so each round continues at `done`.
        const ssize_t count = ::read(fd, bytes.data() + done, size - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended before `size`, as when it shrank after its size was taken.
        if (count <= 0) {
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

}  // namespace

std::filesystem::path AssetRoot() {
    if (!Override()) {
        // Runs on the first call without an override, so a failed search is also logged once.
        static const std::filesystem::path found = FindNextToExecutable();
        return found;
    }
    return *Override();
}

namespace {
uint64_t& RootChanges() {
    static uint64_t changes = 0;
    return changes;
}
}  // namespace

uint64_t AssetRootChanges() {
    return RootChanges();
}

void SetAssetRoot(std::filesystem::path root) {
    // Counts a call that sets the same root again too.
    ++RootChanges();
    if (root.empty()) {
        Override().reset();
    } else {
        Override() = std::move(root);
    }
}

std::filesystem::path AssetPath(std::string_view relative) {
    return AssetRoot() / relative;
}

bool ReadAssetFile(std::string_view path, size_t maxBytes, std::string& bytes, std::string& error) {
    if (!StaysInside(path)) {
        error = "refused: asset paths stay inside the assets folder (relative, no \"..\")";
        return false;
    }
    const std::filesystem::path file = AssetPath(path);
    // O_NONBLOCK: opening a pipe must not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error =
            errno == ENOENT ? "no such file" : std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool read = false;
    // Asks the descriptor and not the path, so the checks hold for the very file that is read.
    if (::fstat(fd, &status) != 0) {
        error = std::string("cannot read: ") + std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
    } else if (static_cast<uint64_t>(status.st_size) > maxBytes) {
        error = std::to_string(status.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " allowed";
    } else if (!ReadWhole(fd, static_cast<size_t>(status.st_size), bytes)) {
        error = "cannot be read whole";
    } else {
        read = true;
    }
    ::close(fd);
    return read;
}

std::string AssetDisplayPath(const std::filesystem::path& file) {
    std::filesystem::path root = AssetRoot().lexically_normal();
    if (!root.has_filename()) {
        root = root.parent_path();  // "assets/" names the same folder as "assets"
    }
    // Compares text only, without touching the disk. With root "/g/assets", "/g/assets/a/b.json"
    // gives "a/b.json" and is shown as "assets/a/b.json"; "/g/x" gives "../x" and is returned as
    // it came.
    const std::filesystem::path relative = file.lexically_normal().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") {
        return file.string();
    }
    return (root.filename() / relative).string();
}

}  // namespace engine

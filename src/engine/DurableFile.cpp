#include "engine/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Call right after the failed system call: building the text may change errno.
std::string SystemError(std::string_view what, const std::filesystem::path& file) {
    const char* reason = std::strerror(errno);
    return std::string(what) + " " + file.string() + ": " + reason;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

}  // namespace

std::optional<std::string> WriteDurably(const std::filesystem::path& file,
                                        std::string_view contents) {
    // A stale temporary file from a killed run is ours to remove; the new one is made afresh,
    // so a link or a pipe left at that name is never written through.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        return SystemError("cannot replace", file);
    }
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return SystemError("cannot create", file);
    }
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        std::string problem = SystemError("cannot write", file);
        ::close(fd);
        return problem;
    }
    if (::close(fd) != 0) {
        return SystemError("cannot write", file);
    }
    return std::nullopt;
}

std::optional<std::string> SyncDirectory(const std::filesystem::path& file) {
    std::filesystem::path directory = file.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        std::string problem = SystemError("cannot sync the folder", directory);
        if (fd >= 0) {
            ::close(fd);
        }
        return problem;
    }
    ::close(fd);
#ifdef __EMSCRIPTEN__
    // In the browser the files live in memory until the page copies them to its lasting
    // storage (IndexedDB, in one transaction, so a closed tab keeps the old copy or the new).
    EM_ASM(if (Module.syncDurableStorage) Module.syncDurableStorage(););
#endif
    return std::nullopt;
}

std::optional<std::string> ReplaceFileDurably(const std::filesystem::path& file,
                                              std::string_view contents) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    if (std::optional<std::string> problem = WriteDurably(temporary, contents)) {
        ::unlink(temporary.c_str());
        return problem;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const char* reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return "cannot rename " + temporary.string() + " to " + file.string() + ": " + reason;
    }
    return SyncDirectory(file);
}

}  // namespace engine

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Files that survive a crash or power loss at any moment. Each returns the problem as one
// line of text ("cannot write <file>: <reason>"), or nothing on success.

// Writes the whole file afresh and fsyncs it; whatever stood at the path (a stale file, a link,
// a pipe) is removed first, never written through.
std::optional<std::string> WriteDurably(const std::filesystem::path& file,
                                        std::string_view contents);
// Fsyncs the folder holding `file`, so a rename into it lasts. Every durable write ends here;
// in the browser it also has the page copy the files to its lasting storage.
std::optional<std::string> SyncDirectory(const std::filesystem::path& file);
// Replaces `file` whole: `<file>.tmp` written and fsynced, renamed over it, the folder
// fsynced. A crash leaves the old contents or the new ones, never a mix; on failure the old
// file stays as it was.
std::optional<std::string> ReplaceFileDurably(const std::filesystem::path& file,
                                              std::string_view contents);

}  // namespace engine

#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log: every line goes to stderr and the newest ones (at least 5,000, at most 10,000)
// stay in memory, so the scenario runner (expect_log) and tests can search what the game said.
class Log {
public:
    // Each part is streamed in turn: Log::Info("Inside win panal : ", level).
    template <class... Parts>
    static void Info(const Parts&... parts) {
        Write(LogLevel::Info, Join(parts...));
    }
    template <class... Parts>
    static void Warning(const Parts&... parts) {
        Write(LogLevel::Warning, Join(parts...));
    }
    template <class... Parts>
    static void Error(const Parts&... parts) {
        Write(LogLevel::Error, Join(parts...));
    }

    static void Write(LogLevel level, std::string_view line);

    // True when any line logged so far contains the text.
    static bool Contains(std::string_view text);
    static const std::vector<std::string>& Lines();
    static size_t CountContaining(std::string_view text);
    static void Clear();

    // Tests switch the stderr echo off to keep their output readable.
    static void SetEcho(bool toStderr);

private:
    template <class... Parts>
    static std::string Join(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

}  // namespace engine

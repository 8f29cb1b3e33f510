/*
 * Keeps log lines in one process-wide state, which Write trims, appends to and then echoes.
 * Searches scan the stored text, so a level's prefix such as "error: " can be matched too.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {

// Past this many lines the oldest half is dropped, so a long session stays small: expect_log
// and the tests search the newest 5,000 to 10,000 lines.
constexpr size_t kMaxKeptLines = 10000;

struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
};

// Built on first use, so logging works even from static initialisers of other files.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Info:
            break;
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    // Trimming comes before the append: at 10,000 lines the oldest 5,000 go and the new line makes
    // 5,001.
    if (state.lines.size() >= kMaxKeptLines) {
        state.lines.erase(state.lines.begin(), state.lines.begin() + kMaxKeptLines / 2);
    }
    state.lines.emplace_back(std::string(Prefix(level)) + std::string(line));
    if (state.echo) {
        std::fprintf(stderr, "%s\n", state.lines.back().c_str());
    }
}

bool Log::Contains(std::string_view text) {
    return CountContaining(text) > 0;
}

// Counts lines, not occurrences; an empty text matches every line.
size_t Log::CountContaining(std::string_view text) {
    size_t count = 0;
    for (const std::string& line : State().lines) {
        if (line.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

const std::vector<std::string>& Log::Lines() {
    return State().lines;
}

void Log::Clear() {
    State().lines.clear();
}

void Log::SetEcho(bool toStderr) {
    State().echo = toStderr;
}

}  // namespace engine

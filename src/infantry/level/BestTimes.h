#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The fastest finish of each infantry level, in seconds of play, by scene name. It is kept
// apart from the progress store, whose file holds the progress keys only, in a small JSON
// file beside it: {"Infantry": 83.4}. The file is replaced whole on every new best, so a
// crash leaves the old best times or the new ones. A damaged file reads as no best times,
// with one log line, and is replaced at the next new best.
class BestTimes {
public:
    // An empty path keeps the times in memory only.
    explicit BestTimes(std::filesystem::path file = {});

    // The times beside the preference store in use, read from the file once; in memory only
    // while the store is. Made again when the store moves to another file.
    static BestTimes& Current();
    // Where the best times of a preference file live: the same folder.
    static std::filesystem::path FileBeside(const std::filesystem::path& preferencesFile);

    std::optional<float> Best(std::string_view level) const;
    // Keeps `seconds` as the level's best when it beats the best so far (or there is none);
    // true when it did. A failed write logs one line and keeps the time in memory.
    bool Record(std::string_view level, float seconds);

    const std::filesystem::path& file() const { return file_; }

    static constexpr const char* kFileName = "InfantryBestTimes.json";

private:
    void Load();
    void Save() const;

    std::filesystem::path file_;
    std::map<std::string, float, std::less<>> best_;
};

/*
 * Keeps a map from level name to fastest time and mirrors it to a JSON file. The constructor loads
 * the file once; after that Best answers from memory, and Record changes the map first and then
 * rewrites the file. Current holds the one shared instance and ties it to the folder of the
 * preference file.
 */
#include "infantry/level/BestTimes.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/DurableFile.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace {

// A time read back must be a number of seconds a player could have taken.
bool PlayableTime(float seconds) {
    return std::isfinite(seconds) && seconds > 0;
}

}  // namespace

BestTimes::BestTimes(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

BestTimes& BestTimes::Current() {
    static std::unique_ptr<BestTimes> current;
    const std::filesystem::path& preferences = engine::Preferences::Store().file();
    std::filesystem::path wanted =
        preferences.empty() ? std::filesystem::path{} : FileBeside(preferences);
    // Replacing the instance destroys the old one, so a reference from an earlier call must not be
    // kept across a change of preference file.
    if (!current || current->file() != wanted) {
        current = std::make_unique<BestTimes>(std::move(wanted));
    }
    return *current;
}

std::filesystem::path BestTimes::FileBeside(const std::filesystem::path& preferencesFile) {
    return preferencesFile.parent_path() / kFileName;
}

std::optional<float> BestTimes::Best(std::string_view level) const {
    auto found = best_.find(level);
    if (found == best_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool BestTimes::Record(std::string_view level, float seconds) {
    std::optional<float> best = Best(level);
    // An equal time is no new best: with 83.4 stored, 83.4 is refused and 83.3 is kept. Refusing
    // unplayable times also matters for the file, since Load drops the whole table over one such
    // entry.
    if (!PlayableTime(seconds) || (best && *best <= seconds)) {
        return false;
    }
    best_.insert_or_assign(std::string(level), seconds);
    Save();
    return true;
}

void BestTimes::Load() {
    std::ifstream in(file_, std::ios::binary);
    if (file_.empty() || !in) {
        return;  // no file yet: no best times
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad text yields a discarded value, which also fails the
    // is_object test below.
    nlohmann::json times = nlohmann::json::parse(text.str(), nullptr, false);
    std::string problem;
    if (!times.is_object()) {
        problem = times.is_discarded() ? "not JSON" : "not an object of level times";
    } else {
        for (const auto& [level, seconds] : times.items()) {
            // The type is tested first because get<float> throws on a value such as a string.
            if (!seconds.is_number() || !PlayableTime(seconds.get<float>())) {
                problem = "\"" + level + "\" is not a time in seconds";
                break;
            }
            best_.emplace(level, seconds.get<float>());
        }
    }
    if (!problem.empty()) {
        // Entries ahead of the bad one are already in the map, so they are dropped too.
        best_.clear();
        engine::Log::Warning("Best times file ", file_.string(), " is damaged (", problem,
                             "); read as no best times");
    }
}

void BestTimes::Save() const {
    if (file_.empty()) {
        return;
    }
    nlohmann::json times = nlohmann::json::object();
    for (const auto& [level, seconds] : best_) {
        times[level] = seconds;
    }
    if (std::optional<std::string> problem = engine::ReplaceFileDurably(file_, times.dump(2))) {
        engine::Log::Error("Best times not saved, kept in memory: ", *problem);
    }
}

// Scenario files: any bytes run, fail or are refused with exit 2 and a message, never a crash.
// Long runs are left out: they only cost time (frames and seconds are capped).
#include <nlohmann/json.hpp>
#include <sstream>

#include "FuzzGame.h"
#include "engine/Preferences.h"
#include "engine/ScenarioRunner.h"

namespace {

constexpr double kMaxFrames = 30;
constexpr double kMaxSeconds = 0.5;

bool Long(const nlohmann::json& value) {
    if (value.is_object()) {
        for (const auto& [key, inner] : value.items()) {
            if ((key == "frames" && inner.is_number() && !(inner.get<double>() <= kMaxFrames)) ||
                (key == "seconds" && inner.is_number() && !(inner.get<double>() <= kMaxSeconds)) ||
                Long(inner)) {
                return true;
            }
        }
    } else if (value.is_array()) {
        for (const nlohmann::json& inner : value) {
            if (Long(inner)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json parsed = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!parsed.is_discarded() && Long(parsed)) {
        return 0;
    }
    FuzzGame& game = FuzzGame::Instance();
    const auto file = WriteFuzzFile("scenarios/fuzz.json", data, size);
    engine::PreferenceStore prefs;
    std::ostringstream out;
    engine::ScenarioRunner runner(game.engine, prefs, engine::ScenarioSettings{}, out, out);
    runner.RunFile(file);
    ForgetLog();
    return 0;
}

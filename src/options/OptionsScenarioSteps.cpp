/*
 * Adds two scenario steps that work on the run's options file: one commits the options and opens
 * the file again, the other replaces the file's text with the step's own. Both check their JSON
 * value first, then ask for the path. No check returns after Refuse, so the steps count on it to
 * end them.
 */
#include "options/OptionsScenarioSteps.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/FieldJson.h"
#include "engine/ScenarioRunner.h"
#include "game/Options.h"

namespace {

using nlohmann::json;

const std::filesystem::path& RunOptionsFile(const char* step) {
    const std::filesystem::path& file = game::OptionsFile();
    if (file.empty()) {
        engine::ScenarioContext::Refuse(std::string(step) +
                                        ": the run keeps its options in memory; give --options");
    }
    return file;
}

void RestartOptions(engine::ScenarioContext&, const json& step) {
    // Only the JSON boolean passes; 1 or "true" in quotes is refused.
    if (step["restart_options"] != true) {
        engine::ScenarioContext::Refuse("restart_options: expected true, found " +
                                        engine::DescribeJson(step["restart_options"]));
    }
    // A copy, so the path handed to OpenOptions does not refer to the object behind OptionsFile().
    const std::filesystem::path file = RunOptionsFile("restart_options");
    game::CommitOptions();
    std::string error;
    if (!game::OpenOptions(file, error)) {
        engine::ScenarioContext::Refuse("restart_options: " + error);
    }
}

void WriteOptionsFile(engine::ScenarioContext&, const json& step) {
    const json& text = step["write_options_file"];
    if (!text.is_string()) {
        engine::ScenarioContext::Refuse("write_options_file: expected the file's text, found " +
                                        engine::DescribeJson(text));
    }
    const std::filesystem::path& file = RunOptionsFile("write_options_file");
    // Binary mode keeps the text's line endings as given; trunc drops the old contents.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text.get_ref<const std::string&>();
    // Also catches a file that could not be opened, since writing to such a stream leaves it
    // failed.
    if (!out) {
        engine::ScenarioContext::Refuse("write_options_file: cannot write " + file.string());
    }
}

}  // namespace

void RegisterOptionsScenarioSteps() {
    engine::RegisterScenarioStep("restart_options", RestartOptions);
    engine::RegisterScenarioStep("write_options_file", WriteOptionsFile);
}

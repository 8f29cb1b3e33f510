#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class PreferenceStore;
// Handlers that resolve addresses or throw ScenarioError include engine/ScenarioAddress.h.
struct AddressTarget;

// Steps ----------------------------------------------------------------------------------------

// What a step handler works with while its step runs.
class ScenarioContext {
public:
    // `outputFolder` takes the files steps write; empty means the working directory.
    ScenarioContext(Engine& engine, PreferenceStore& prefs, double frameSeconds,
                    std::filesystem::path directory, std::filesystem::path outputFolder = {});

    Engine& engine() { return engine_; }
    PreferenceStore& prefs() { return prefs_; }
    double frameSeconds() const { return frameSeconds_; }
    // The scenario file's folder, for paths a step names (screenshots).
    const std::filesystem::path& directory() const { return directory_; }

    // Runs frames of the fixed frame time.
    void RunFrames(int count);
    // Resolves an address or throws ScenarioError naming it.
    AddressTarget Resolve(std::string_view address);
    // Records one failed expectation; the scenario goes on and ends with exit 1.
    void ExpectationFailed(const std::string& line);
    // Ends the scenario as broken: the step is wrong.
    [[noreturn]] static void Refuse(const std::string& reason);
    // The file a step may write (a screenshot): `name` taken under the output folder. Refuses
    // (as broken) a name that leads outside the folder, and a file that exists and was not
    // written by this run, so a scenario never overwrites a file it did not make. The path
    // comes back relative to the working directory when it lies under it.
    std::filesystem::path ClaimOutputFile(std::string_view name);

    const std::vector<std::string>& failures() const { return failures_; }

private:
    Engine& engine_;
    PreferenceStore& prefs_;
    double frameSeconds_;
    std::filesystem::path directory_;
    std::filesystem::path outputFolder_;
    std::vector<std::filesystem::path> written_;  // files this run claimed
    std::vector<std::string> failures_;
};

// Runs one step. `step` is the whole step object; the handler reads its own key and the
// parameters it declared.
using ScenarioStepHandler =
    std::function<void(ScenarioContext& context, const nlohmann::json& step)>;

struct ScenarioStepKind {
    std::string name;
    ScenarioStepHandler handler;
    std::vector<std::string> parameters;
};

// Adds a step kind (or replaces one of that name): `parameters` are the further keys its step
// objects may carry (`{"hold": "w", "frames": 3}` declares "frames"). Game folders and the
// windowed build add their steps here before a scenario runs.
void RegisterScenarioStep(std::string name, ScenarioStepHandler handler,
                          std::vector<std::string> parameters = {});
// The step kind of that name: the built-in ones and those registered; null when none.
const ScenarioStepKind* FindScenarioStep(std::string_view name);

// The runner --------------------------------------------------------------------------------

enum class ScenarioOutcome { Passed = 0, Failed = 1, Broken = 2 };

struct ScenarioSettings {
    double frameSeconds = 1.0 / 60.0;  // fixed frame time, seconds, > 0
    std::optional<uint32_t> seed;      // when given, wins over the file's "seed"
};

// Runs scenario files against an engine whose scenes are registered: the file's "prefs" go
// into the store, "seed" seeds the random generator, then each step runs in order. Failed
// expectations are printed one per line on `out` and the run goes on; the last line says
// "scenario passed: N steps" or "scenario failed: ...". A bad file stops the run with one
// line on `err`: "scenario error: <file>: step 3 (expect): ...".
class ScenarioRunner {
public:
    ScenarioRunner(Engine& engine, PreferenceStore& prefs, ScenarioSettings settings,
                   std::ostream& out, std::ostream& err);

    // Where steps write their files (screenshots); the working directory until set.
    void SetOutputFolder(std::filesystem::path folder) { outputFolder_ = std::move(folder); }

    ScenarioOutcome RunFile(const std::filesystem::path& file);
    ScenarioOutcome Run(const nlohmann::json& scenario, const std::filesystem::path& file);

private:
    ScenarioOutcome Broken(const std::filesystem::path& file, const std::string& where,
                           const std::string& reason);
    bool Prepare(const nlohmann::json& scenario, std::string& reason);

    Engine& engine_;
    PreferenceStore& prefs_;
    ScenarioSettings settings_;
    std::filesystem::path outputFolder_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace engine

/*
 * Plays a JSON scenario against a running engine and reports whether it passed, failed or was
 * broken. The runner checks the document's keys and the kind of each step, applies preferences and
 * the seed, then hands the steps in order to their registered handlers. Handlers work through a
 * shared context, which runs frames, resolves addresses, collects failed expectations and claims
 * output files. A failed expectation lets the run go on, while a refusal is thrown as
 * ScenarioError and ends it as broken. A quit request stops both the frame loop and the step loop.
 */
#include "engine/ScenarioRunner.h"

#include <algorithm>
#include <limits>
#include <ostream>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FieldJson.h"
#include "engine/JsonDocument.h"
#include "engine/Random.h"
#include "engine/ScenarioAddress.h"

namespace engine {
namespace {

using nlohmann::json;

}  // namespace

// Context ------------------------------------------------------------------------------------

ScenarioContext::ScenarioContext(Engine& engine, PreferenceStore& prefs, double frameSeconds,
                                 std::filesystem::path directory,
                                 std::filesystem::path outputFolder)
    : engine_(engine),
      prefs_(prefs),
      frameSeconds_(frameSeconds),
      directory_(std::move(directory)),
      outputFolder_(std::move(outputFolder)) {}

// The quit flag is tested before each frame, so a frame that asks to quit is the last one run, and
// a count of zero or less runs none.
void ScenarioContext::RunFrames(int count) {
    for (int i = 0; i < count && !Application::QuitRequested(); ++i) {
        engine_.RunFrame(frameSeconds_);
    }
}

// Turns a failed lookup into a refusal, so handlers need no check of their own. The target holds
// only until the next frame, so a handler that runs frames must resolve again afterwards.
AddressTarget ScenarioContext::Resolve(std::string_view address) {
    std::string error;
    std::optional<AddressTarget> target =
        ResolveAddress(engine_.activeScene(), prefs_, address, error);
    if (!target) {
        Refuse(error);
    }
    // Refuse always throws, so the optional holds a value here.
    return std::move(*target);
}

// Only records the line and returns, so one step can report several failures; Run adds the step
// label and prints them once the handler returns.
void ScenarioContext::ExpectationFailed(const std::string& line) {
    failures_.push_back(line);
}

void ScenarioContext::Refuse(const std::string& reason) {
    throw ScenarioError(reason);
}

// Checks and reserves a path but creates nothing. The result is meant for messages and for opening
// the file while the working directory stays the same, since it may be relative to it.
std::filesystem::path ScenarioContext::ClaimOutputFile(std::string_view name) {
    namespace fs = std::filesystem;
    std::error_code failed;
    const fs::path base = outputFolder_.empty() ? fs::current_path(failed) : outputFolder_;
    const fs::path folder = fs::weakly_canonical(base, failed);
    // Links and ".." are resolved first, so the check sees where the file really lands.
    const fs::path file = fs::weakly_canonical(folder / fs::path(name), failed);
    // Compares whole path components, not characters: for the folder /tmp/out, the file
    // /tmp/out/a.png uses up every folder component, while /tmp/output/a.png stops at "out"
    // against "output" and is refused. An absolute name replaces the folder when joined, so it has
    // to pass the same test.
    const auto [inside, unused] =
        std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    if (failed || name.empty() || inside != folder.end() || file == folder) {
        Refuse(QuotedName(name) + " is not a file under the output folder " + folder.string());
    }
    // A file this run has already claimed may be claimed again, so a later step can overwrite it.
    if (!std::ranges::count(written_, file)) {
        // symlink_status looks at the link itself, so a link whose target is missing still counts
        // as existing.
        if (fs::exists(fs::symlink_status(file, failed))) {
            Refuse(QuotedName(name) + " exists and this run did not write it; it is left as it is");
        }
        written_.push_back(file);
    }
    // Messages name it as short as the command line would.
    const fs::path relative =
        file.lexically_relative(fs::weakly_canonical(fs::current_path(failed)));
    // The relative form is empty when no relative path can be formed, and starts with ".." when
    // the file lies outside the working directory; both cases fall back to the full path.
    return relative.empty() || *relative.begin() == ".." ? file : relative;
}

// Runner -------------------------------------------------------------------------------------

namespace {

constexpr std::string_view kScenarioKeys[] = {"prefs", "seed", "steps"};

// Which registered step a step object is: the one step key that is not a parameter of another
// present step ({"hold": "w", "frames": 3} is a hold), with only that step's parameters beside.
const ScenarioStepKind& IdentifyStep(const json& step) {
    if (!step.is_object()) {
        ScenarioContext::Refuse("expected a step object such as {\"frames\": 1}, found " +
                                DescribeJson(step));
    }
    std::vector<const ScenarioStepKind*> present;
    // Keys that name no registered step are passed over here; the parameter check below refuses
    // them once the kind is known.
    for (const auto& [key, value] : step.items()) {
        if (const ScenarioStepKind* kind = FindScenarioStep(key)) {
            present.push_back(kind);
        }
    }
    std::erase_if(present, [&](const ScenarioStepKind* candidate) {
        return std::ranges::any_of(present, [&](const ScenarioStepKind* other) {
            return other != candidate && std::ranges::count(other->parameters, candidate->name);
        });
    });
    if (present.empty()) {
        const std::string keys = step.empty() ? "nothing" : QuotedName(step.begin().key());
        ScenarioContext::Refuse("unknown step " + keys);
    }
    if (present.size() > 1) {
        ScenarioContext::Refuse("one step per object, found " + QuotedName(present[0]->name) +
                                " and " + QuotedName(present[1]->name));
    }
    const ScenarioStepKind& kind = *present.front();
    for (const auto& [key, value] : step.items()) {
        if (key != kind.name && !std::ranges::count(kind.parameters, key)) {
            std::string allowed;
            for (const std::string& parameter : kind.parameters) {
                allowed += (allowed.empty() ? "" : ", ") + QuotedName(parameter);
            }
            ScenarioContext::Refuse(kind.name + " takes " +
                                    (allowed.empty() ? "no other key" : allowed) + ", not " +
                                    QuotedName(key));
        }
    }
    return kind;
}

// Counts steps from 1, so index 0 labelled for a "hold" step gives "step 1 (hold)". A step that
// can't be identified keeps just its number, so building a label never raises a refusal itself.
std::string StepLabel(size_t index, const json& step) {
    std::string label = "step " + std::to_string(index + 1);
    try {
        label += " (" + IdentifyStep(step).name + ")";
    } catch (const ScenarioError&) {
    }
    return label;
}

}  // namespace

ScenarioRunner::ScenarioRunner(Engine& engine, PreferenceStore& prefs, ScenarioSettings settings,
                               std::ostream& out, std::ostream& err)
    : engine_(engine), prefs_(prefs), settings_(settings), out_(out), err_(err) {}

ScenarioOutcome ScenarioRunner::RunFile(const std::filesystem::path& file) {
    json scenario;
    std::string error;
    if (!ReadJsonDocument(file, scenario, error)) {
        return Broken(file, "", error);
    }
    return Run(scenario, file);
}

ScenarioOutcome ScenarioRunner::Broken(const std::filesystem::path& file, const std::string& where,
                                       const std::string& reason) {
    err_ << "scenario error: " << file.string() << ": " << (where.empty() ? "" : where + ": ")
         << reason << "\n";
    return ScenarioOutcome::Broken;
}

// Preferences are written one by one before the seed is checked, so a false result can leave some
// of them already changed.
bool ScenarioRunner::Prepare(const json& scenario, std::string& reason) {
    if (scenario.contains("prefs")) {
        const json& prefs = scenario["prefs"];
        if (!prefs.is_object()) {
            reason = "prefs: expected an object of keys and numbers, found " + DescribeJson(prefs);
            return false;
        }
        for (const auto& [key, value] : prefs.items()) {
            std::string error;
            const std::string address = "prefs." + key;
            std::optional<AddressTarget> target =
                ResolveAddress(engine_.activeScene(), prefs_, address, error);
            if (!target || !target->write(value, error)) {
                reason = address + ": " + error;
                return false;
            }
        }
    }
    std::optional<uint32_t> seed = settings_.seed;
    if (scenario.contains("seed")) {
        const json& fileSeed = scenario["seed"];
        // An integer too large for int64_t turns negative in the conversion, so the first
        // comparison rejects it; 4294967295 passes and 4294967296 fails the second.
        if (!fileSeed.is_number_integer() || fileSeed.get<int64_t>() < 0 ||
            fileSeed.get<int64_t>() > std::numeric_limits<uint32_t>::max()) {
            reason = "seed: expected a whole number 0..4294967295, found " + DescribeJson(fileSeed);
            return false;
        }
        // A seed from the settings wins over the file's, but the file's must still be valid. With
        // neither, the generator keeps its current state.
        if (!seed) {
            seed = fileSeed.get<uint32_t>();
        }
    }
    if (seed) {
        Random::InitState(*seed);
    }
    return true;
}

// The file path serves only messages and the context's directory; the scenario itself is already
// parsed.
ScenarioOutcome ScenarioRunner::Run(const json& scenario, const std::filesystem::path& file) {
    if (!scenario.is_object()) {
        return Broken(file, "",
                      "expected an object {\"steps\": [...]}, found " + DescribeJson(scenario));
    }
    for (const auto& [key, value] : scenario.items()) {
        if (!std::ranges::count(kScenarioKeys, key)) {
            return Broken(file, QuotedName(key),
                          "unknown key; a scenario holds \"prefs\", \"seed\" and \"steps\"");
        }
    }
    if (!scenario.contains("steps") || !scenario["steps"].is_array()) {
        return Broken(file, "steps", "expected an array of steps");
    }
    const json& steps = scenario["steps"];
    // Every step must be one the runner knows before anything runs.
    for (size_t i = 0; i < steps.size(); ++i) {
        try {
            IdentifyStep(steps[i]);
        } catch (const ScenarioError& refused) {
            return Broken(file, "step " + std::to_string(i + 1), refused.what());
        }
    }
    std::string reason;
    if (!Prepare(scenario, reason)) {
        return Broken(file, "", reason);
    }

    ScenarioContext context(engine_, prefs_, settings_.frameSeconds, file.parent_path(),
                            outputFolder_);
    std::vector<std::string> failures;  // with their step labels
    // A request left from before would otherwise end the loop ahead of the first step.
    Application::ClearQuitRequest();
    size_t stepsRun = 0;
    // The counter advances after the body, so the step that caused the quit counts as run:
    // quitting in step 2 of 5 leaves stepsRun at 2 and reports 3 later steps.
    for (size_t i = 0; i < steps.size() && !Application::QuitRequested(); ++i, ++stepsRun) {
        const std::string label = StepLabel(i, steps[i]);
        // The context keeps failures from all steps, so this mark tells which ones the current
        // step added.
        const size_t failuresBefore = context.failures().size();
        try {
            // A copy: a handler may register steps, which moves the table.
            const ScenarioStepHandler handler = IdentifyStep(steps[i]).handler;
            handler(context, steps[i]);
        } catch (const ScenarioError& refused) {
            return Broken(file, label, refused.what());
        } catch (const json::exception& unreadable) {
            // A value a handler took for another type: the step is wrong, not the game.
            return Broken(file, label, DescribeJsonError(unreadable));
        }
        for (size_t f = failuresBefore; f < context.failures().size(); ++f) {
            failures.push_back(label + ": " + context.failures()[f]);
            out_ << failures.back() << "\n";
        }
    }
    if (stepsRun < steps.size()) {
        // The game quit, as it would end the process: what was expected so far decides.
        out_ << "scenario ended: the game quit during step " << stepsRun << "; "
             << steps.size() - stepsRun << " later step(s) not run\n";
    }
    // Reached after a quit as well, and with an empty steps array, which passes with 0 steps.
    if (failures.empty()) {
        out_ << "scenario passed: " << stepsRun << " steps\n";
        return ScenarioOutcome::Passed;
    }
    out_ << "scenario failed: " << failures.size() << " of its expectations did not hold; first "
         << failures.front() << "\n";
    return ScenarioOutcome::Failed;
}

}  // namespace engine

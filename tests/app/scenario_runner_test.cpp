/*
 * Plays small JSON scenarios on a real engine and checks what comes out: the outcome, the printed
 * text, the preferences or the state of the random generator. Each test builds its scenario in
 * memory and hands it to the fixture's Run, which uses the fixture's engine, preference store and
 * two string streams. Those objects last for the whole test, so a second Run carries on from what
 * the first one left behind. The Counter component gains one update a frame, which lets an
 * expectation in a scenario check how many frames have run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/ScenarioRunner.h"
#include "engine/Time.h"

using namespace engine;
using nlohmann::json;

namespace {

struct Counter : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
    // Exposes the count by name, which is how a scenario can write "Counter.updates" and how the
    // error for a wrong field can list the right one.
    void Fields(FieldVisitor& visitor) override { STATE(updates); }
};

// One scene "Counting" (index 0) holding one Counter, run through an in-memory store.
class ScenarioRun : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        ComponentRegistry::Instance().Register<Counter>("Counter");
        engine.AddScene({"Counting", 0, [](Scene& scene, std::string&) {
                             scene.CreateHeldObject("Box")->AddComponent<Counter>();
                             return true;
                         }});
    }

    ScenarioOutcome Run(const json& scenario, ScenarioSettings settings = {}) {
        // Each call gets a new runner on the same engine. "memory.json" only names the scenario in
        // error messages; no such file is written.
        ScenarioRunner runner(engine, prefs, settings, out, err);
        return runner.Run(scenario, "memory.json");
    }

    Engine engine;
    PreferenceStore prefs;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ScenarioRun, FailedExpectationsArePrintedOneALineAndTheRunGoesOn) {
    // Loading already brings one update, so step 2 finds 1 where 2 is expected. Step 3 adds a
    // frame and the same expectation holds in step 4. Step 5 fails again, so one failure does not
    // hide a later one, while the closing line repeats just the first.
    const json scenario = {{"steps",
                            {{{"load", "Counting"}},
                             {{"expect", {{"Counter.updates", 2}}}},
                             {{"frames", 1}},
                             {{"expect", {{"Counter.updates", 2}}}},
                             {{"expect_log", "never said"}}}}};
    EXPECT_EQ(Run(scenario), ScenarioOutcome::Failed);
    EXPECT_EQ(out.str(),
              "step 2 (expect): Counter.updates: expected 2, found 1\n"
              "step 5 (expect_log): no log line so far contains \"never said\"\n"
              "scenario failed: 2 of its expectations did not hold; first step 2 (expect): "
              "Counter.updates: expected 2, found 1\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(ScenarioRun, ABadStepStopsTheRunNamingFileStepAndReason) {
    // An expectation on an unknown field gives Broken, not Failed, and ends the run. The load
    // before it has already taken place, so the frame count is only required to stay below the 50
    // frames of step 3.
    const json scenario = {
        {"steps", {{{"load", "Counting"}}, {{"expect", {{"Counter.nope", 1}}}}, {{"frames", 50}}}}};
    EXPECT_EQ(Run(scenario), ScenarioOutcome::Broken);
    EXPECT_EQ(err.str(),
              "scenario error: memory.json: step 2 (expect): \"Counter.nope\": Counter has no "
              "field \"nope\" (it has updates)\n");
    EXPECT_LT(Time::frameCount(), 50) << "nothing runs after the bad step";
}

TEST_F(ScenarioRun, StepsAreCheckedBeforeAnythingRuns) {
    const struct {
        json steps;
        std::string reason;
    } cases[] = {
        {{{{"frames", 1}}, {{"wait", 3}}}, "step 2: unknown step \"wait\""},
        {{{{"frames", 1}, {"seconds", 1}}}, "step 1: one step per object"},
        {{{{"hold", "w"}, {"frames", 2}, {"times", 3}}},
         "step 1: hold takes \"frames\", \"seconds\", not \"times\""},
        {{42}, "step 1: expected a step object"},
        {json::object(), "steps: expected an array of steps"},
    };
    for (const auto& c : cases) {
        // Emptied so that the reason found below comes from this case and not from an earlier one.
        err.str("");
        // The last case holds an object instead of an array. It stands for a scenario without any
        // "steps" member: the whole document is then {}.
        const json scenario = c.steps.is_array() ? json{{"steps", c.steps}} : json::object();
        EXPECT_EQ(Run(scenario), ScenarioOutcome::Broken) << c.reason;
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
        // The first case starts with a valid frames step, so a count of 0 shows that the bad
        // second step was found before the first one ran.
        EXPECT_EQ(Time::frameCount(), 0) << c.reason;
    }
}

TEST_F(ScenarioRun, FilePrefsKeepTheJsonNumberType) {
    // 1 is kept as an integer and 1.0 as a float. Reading zoomslider as an integer gives the
    // fallback -1, so a stored float is not converted.
    const json scenario = json::parse(R"({"prefs": {"Sound": 1, "zoomslider": 1.0}, "steps": []})");
    EXPECT_EQ(Run(scenario), ScenarioOutcome::Passed);
    EXPECT_EQ(out.str(), "scenario passed: 0 steps\n");
    EXPECT_EQ(prefs.GetInt("Sound", -1), 1);
    EXPECT_EQ(prefs.GetFloat("zoomslider", -1), 1.0f);
    EXPECT_EQ(prefs.GetInt("zoomslider", -1), -1);

    EXPECT_EQ(Run(json::parse(R"({"prefs": {"Sound": "on"}, "steps": []})")),
              ScenarioOutcome::Broken);
    EXPECT_NE(err.str().find("prefs.Sound: expected a number"), std::string::npos) << err.str();
}

TEST_F(ScenarioRun, TheCommandLineSeedWinsOverTheFiles) {
    const auto firstDraw = [](uint32_t seed) {
        Random::InitState(seed);
        return Random::NextUInt();
    };
    // With no steps, no frame can draw from the generator between the seeding and the draw after
    // Run. Each draw is stored before the next seeding, and firstDraw, which seeds too, is called
    // only when both are known.
    const json scenario = {{"seed", 5}, {"steps", json::array()}};
    Run(scenario);
    const uint32_t fromFile = Random::NextUInt();
    Run(scenario, {1.0 / 60.0, 9u});
    const uint32_t fromCommandLine = Random::NextUInt();
    EXPECT_EQ(fromFile, firstDraw(5));
    EXPECT_EQ(fromCommandLine, firstDraw(9));
}

TEST_F(ScenarioRun, RegisteredStepsRunWithTheirParameters) {
    // The last argument names the extra member the step takes beside its own name. The scenario
    // loads by index 0, and one update from loading plus 2 * 3 frames gives 7.
    RegisterScenarioStep(
        "count_frames",
        [](ScenarioContext& context, const json& step) {
            context.RunFrames(step["count_frames"].get<int>() * step.value("times", 1));
        },
        {"times"});
    const json scenario = {{"steps",
                            {{{"load", 0}},
                             {{"count_frames", 2}, {"times", 3}},
                             {{"expect", {{"Counter.updates", 7}}}}}}};
    EXPECT_EQ(Run(scenario), ScenarioOutcome::Passed) << out.str() << err.str();
}

// The game quits in its third frame: the runner stops there, as the process would, and what
// was expected so far decides.
TEST_F(ScenarioRun, AQuitEndsTheScenarioAfterTheFrameThatAskedForIt) {
    struct Quitter : Behaviour {
        int updates = 0;
        void Update() override {
            // Loading gives the first update, so the third falls in the second of the 50 frames of
            // step 2. The expectation of 1000 would fail if it were reached.
            if (++updates == 3) {
                Application::Quit();
            }
        }
    };
    engine.AddScene({"Quitting", 1, [](Scene& scene, std::string&) {
                         GameObject* box = scene.CreateHeldObject("Box");
                         box->AddComponent<Counter>();
                         box->AddComponent<Quitter>();
                         return true;
                     }});
    const json scenario = {
        {"steps",
         {{{"load", "Quitting"}}, {{"frames", 50}}, {{"expect", {{"Counter.updates", 1000}}}}}}};
    EXPECT_EQ(Run(scenario), ScenarioOutcome::Passed) << out.str() << err.str();
    EXPECT_EQ(out.str(),
              "scenario ended: the game quit during step 2; 1 later step(s) not run\n"
              "scenario passed: 2 steps\n");
    // The request is made through a static call and is not tied to this fixture's engine, so it is
    // withdrawn before another test runs in the same process.
    Application::ClearQuitRequest();
}

}  // namespace

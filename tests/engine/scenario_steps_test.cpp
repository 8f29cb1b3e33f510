/*
 * Runs scenario steps against a real Engine and checks three things: the outcome, the text
 * reported and the state left in a Walker. The fixture registers the components and adds the scene
 * Yard; Run then puts a load step before the caller's steps and hands the whole to a new runner.
 * An expectation that does not hold ends as Failed with its text in out, while a scenario that
 * makes no sense ends as Broken with its reason in err. Both streams belong to the fixture and
 * gather text across runs, so a test empties one before it searches it again. The later tests do
 * the same with files on disk and with the names a run may claim for its output.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ScenarioAddress.h"
#include "engine/ScenarioRunner.h"
#include "engine/Transform.h"

using namespace engine;
using nlohmann::json;

namespace {

// A plain struct, not a component, so its members are reached one step deeper, as in
// Walker.movement.velocity. The tests rely on the defaults: [1, 2, 3] has a different number in
// each component, and jumping gives them a field that is not numeric.
struct Motion {
    Vector3 velocity{1, 2, 3};
    bool jumping = false;
    void Fields(FieldVisitor& visitor) {
        FIELD(velocity);
        FIELD(jumping);
    }
};

// Records, each frame, the keys and gamepad values it sees.
struct Walker : Behaviour {
    Motion movement;
    Ref<GameObject> ladderTop;
    Ref<Transform> anchor;
    Vector3 eulerAngles{5, 6, 7};  // a field of a pose's name: the field wins
    // Counts frames in which both keys are down at once; W alone leaves it as it is.
    int shiftWalkFrames = 0;
    int padPresses = 0;
    int padHeldFrames = 0;
    float leftX = 0;
    float triggerRight = 0;

    void Update() override {
        if (Input::GetKey(KeyCode::LeftShift) && Input::GetKey(KeyCode::W)) {
            ++shiftWalkFrames;
        }
        // ButtonDown is true in the frame a press begins, the plain call in each frame of it. A
        // press of one frame and another of three therefore give padPresses 2 and padHeldFrames 4.
        padPresses += Input::GetGamepadButtonDown(GamepadButton::A) ? 1 : 0;
        padHeldFrames += Input::GetGamepadButton(GamepadButton::A) ? 1 : 0;
        // The axes are overwritten, not added up, so these two fields show the last frame and fall
        // back to 0 once a pad step is over and another frame has run.
        leftX = Input::GetGamepadAxis(GamepadAxis::LeftX);
        triggerRight = Input::GetGamepadAxis(GamepadAxis::TriggerRight);
    }
    void Fields(FieldVisitor& visitor) override {
        FIELD(movement);
        FIELD(ladderTop);
        FIELD(anchor);
        FIELD(eulerAngles);
        // STATE members can be read by an expect step just as FIELD members can, but scene data
        // may not set them.
        STATE(shiftWalkFrames);
        STATE(padPresses);
        STATE(padHeldFrames);
        STATE(leftX);
        STATE(triggerRight);
    }
};

// Scene "Yard": Level/Player (a Walker) whose ladderTop is Level/Ladder/Top at (0, 4, 2) under
// Ladder at (0, 0, 2).
class ScenarioSteps : public ::testing::Test {
protected:
    // Log, Input and the registry are shared by the whole process, so keys, lines or echo left by
    // an earlier test have to be cleared before this one starts.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Input::Reset();
        ComponentRegistry& registry = ComponentRegistry::Instance();
        RegisterEngineComponents(registry);
        registry.Register<Walker>("Walker");
        engine.AddScene({"Yard", 0, [](Scene& scene, std::string&) {
                             GameObject* level = scene.CreateHeldObject("Level");
                             GameObject* ladder = scene.CreateObject("Ladder", level->transform());
                             ladder->transform()->SetLocalPosition({0, 0, 2});
                             GameObject* top = scene.CreateObject("Top", ladder->transform());
                             // Local (0, 4, 0) under a ladder at (0, 0, 2) gives world (0, 4, 2).
                             // The two differ, so a mix-up of position and localPosition shows up
                             // in the tests.
                             top->transform()->SetLocalPosition({0, 4, 0});
                             GameObject* player = scene.CreateObject("Player", level->transform());
                             auto* walker = player->AddComponent<Walker>();
                             // Both references lead to the same object, one as a GameObject and
                             // one as its Transform, so a pose set through one must be seen
                             // through the other.
                             walker->ladderTop = top;
                             walker->anchor = top->transform();
                             return true;
                         }});
    }

    ScenarioOutcome Run(json steps) {
        // json::array makes the outer list an array, while the inner pair becomes the object
        // {"load": "Yard"}. The caller's steps follow it in their own order.
        json all = json::array({{{"load", "Yard"}}});
        for (json& step : steps) {
            all.push_back(std::move(step));
        }
        // The runner is new for each call, but engine, prefs and both streams carry over from one
        // Run to the next within a test.
        ScenarioRunner runner(engine, prefs, {}, out, err);
        return runner.Run({{"steps", all}}, "memory.json");
    }

    // Looks the object up at each call, because every Run asks for the scene to be loaded again
    // and a kept pointer could outlive its object. Call it after a Run: until then Yard has been
    // added but not loaded.
    Walker& walker() {
        return *engine.activeScene().FindPath("Level/Player", true)->GetComponent<Walker>();
    }

    Engine engine;
    PreferenceStore prefs;
    std::ostringstream out;
    std::ostringstream err;
};

// Addresses start from an object path, from a component type alone or from both joined by a colon,
// and may go on through a reference. Moving the ladder from (0, 0, 2) to (1, 0, 2) carries its
// child from (0, 4, 2) to (1, 4, 2), and the rotation set through ladderTop is read back through
// anchor.
TEST_F(ScenarioSteps, PosesReadAndSetOnObjectsAndAfterReferences) {
    EXPECT_EQ(Run({{{"expect",
                     {{"Level/Ladder/Top.position", {0, 4, 2}},
                      {"Level/Ladder/Top.localPosition", {0, 4, 0}},
                      {"Walker.ladderTop.position", {0, 4, 2}},
                      {"Walker.anchor.localPosition", {0, 4, 0}},
                      {"Level/Player:Walker.ladderTop.eulerAngles", {0, 0, 0}},
                      {"Walker.eulerAngles", {5, 6, 7}},
                      {"Walker.movement.velocity", {1, 2, 3}},
                      {"Walker.movement.jumping", false}}}},
                   {{"set",
                     {{"Level/Ladder.position", {1, 0, 2}},
                      {"Walker.ladderTop.eulerAngles", {0, 90, 0}},
                      {"Walker.movement.velocity", {0, 0, 9}}}}},
                   {{"expect",
                     {{"Level/Ladder/Top.position", {1, 4, 2}},
                      {"Walker.anchor.eulerAngles", {0, 90, 0}},
                      {"Walker.movement.velocity", {0, 0, 9}}}}}}),
              ScenarioOutcome::Passed)
        << out.str() << err.str();
    // Reads the member itself, so the result does not depend on the address lookup that the steps
    // above went through.
    EXPECT_FLOAT_EQ(walker().eulerAngles.x, 5) << "the field of a pose's name is the field";
}

// Each case is wrong at a different point: the count of numbers, a member after a pose, or the
// object path. The two that add .x get different reasons, depending on whether the pose was
// reached from an object path or through a reference.
TEST_F(ScenarioSteps, APoseIsAPlainValueThatTakesThreeNumbers) {
    const struct {
        json step;
        const char* reason;
    } cases[] = {
        {{{"set", {{"Level/Ladder.position", {1, 2}}}}},
         "expected vector3 [x, y, z], found array of 2"},
        {{{"expect", {{"Level/Ladder.position.x", 1}}}}, "is no registered component type"},
        {{{"expect", {{"Walker.ladderTop.position.x", 1}}}},
         "is a plain value; nothing follows it"},
        {{{"expect", {{"Level/Nowhere.position", 1}}}}, "no object at path \"Level/Nowhere\""},
    };
    for (const auto& c : cases) {
        // Without this, a reason left by an earlier case could satisfy the search below.
        err.str("");
        // json::array keeps the step whole as one element. Run walks over the elements of its
        // argument, and walking over the step object itself would yield its values instead.
        EXPECT_EQ(Run(json::array({c.step})), ScenarioOutcome::Broken) << c.step;
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << c.step << "\n" << err.str();
    }
}

TEST_F(ScenarioSteps, ExpectTakesRangesForNumbersAndPerComponentForVectors) {
    // Bounds are inclusive: Top stands exactly at its max of [0, 4, 2], and padPresses is 0 with
    // both bounds at 0. A single number bounds each component, so [1, 2, 3] fits 1 to 3.
    EXPECT_EQ(Run({{{"expect",
                     {{"Walker.movement.velocity", {{"min", 1}, {"max", 3}}},
                      {"Walker.movement.velocity", {{"min", {0, 2, 2.5}}}},
                      {"Level/Ladder/Top.position", {{"max", {0, 4, 2}}}},
                      {"Walker.padPresses", {{"min", 0}, {"max", 0}}}}}}}),
              ScenarioOutcome::Passed)
        << out.str() << err.str();

    out.str("");
    // One component is enough to fail: y is 2 with a max of 1, while x and z sit on their bounds.
    // Both expectations must be reported, so a step may not stop at its first failure.
    EXPECT_EQ(Run({{{"expect",
                     {{"Walker.movement.velocity", {{"max", {1, 1, 3}}}},
                      {"Walker.padPresses", {{"min", 1}}}}}}}),
              ScenarioOutcome::Failed);
    EXPECT_NE(
        out.str().find("Walker.movement.velocity: expected at most [1, 1, 3], found [1, 2, 3]"),
        std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("Walker.padPresses: expected at least 1, found 0"), std::string::npos)
        << out.str();
}

// These end as Broken, not Failed: the comparison itself has no meaning, whatever the value is.
// The bound may be no number, or its count may differ from the field's, here 2 against 3.
TEST_F(ScenarioSteps, ARangeThatCannotApplyIsAnErrorOfTheScenario) {
    const struct {
        json expected;
        const char* reason;
    } cases[] = {
        {{{"min", "low"}},
         "a range bound is a number or an array of numbers, found string \"low\""},
        {{{"min", {0, 0}}}, "holds 3 numbers; the range bound [0,0] has 2"},
    };
    for (const auto& c : cases) {
        err.str("");
        EXPECT_EQ(Run({{{"expect", {{"Walker.movement.velocity", c.expected}}}}}),
                  ScenarioOutcome::Broken);
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
    }
    err.str("");
    // A boolean is not taken as 0 or 1, otherwise false would pass a max of 1.
    EXPECT_EQ(Run({{{"expect", {{"Walker.movement.jumping", {{"max", 1}}}}}}}),
              ScenarioOutcome::Broken);
    EXPECT_NE(err.str().find("which a range of numbers cannot hold"), std::string::npos)
        << err.str();
}

TEST_F(ScenarioSteps, HoldTakesKeysHeldTogether) {
    // Both keys are down for 5 frames, then w alone for 2. The count stays at 5, which shows that
    // LeftShift was let go when its step ended. The lower-case "w" stands for the same key as
    // KeyCode::W.
    EXPECT_EQ(Run({{{"hold", {"LeftShift", "w"}}, {"frames", 5}},
                   {{"hold", "w"}, {"frames", 2}},
                   {{"expect", {{"Walker.shiftWalkFrames", 5}}}}}),
              ScenarioOutcome::Passed)
        << out.str() << err.str();
    err.str("");
    EXPECT_EQ(Run({{{"hold", json::array()}}}), ScenarioOutcome::Broken);
    // One good name does not save the list; a single unknown name breaks the scenario.
    EXPECT_EQ(Run({{{"hold", {"LeftShift", "Shift"}}}}), ScenarioOutcome::Broken);
    EXPECT_NE(err.str().find("unknown key name \"Shift\""), std::string::npos) << err.str();
}

TEST_F(ScenarioSteps, PadPressesButtonsAndHoldsAxesForTheirFrames) {
    // A pad step without frames lasts one, so the held count is 1 + 3 = 4, and each step is a
    // press of its own even when one follows the other directly. The extra frame near the end is
    // needed because Walker copies the axes in Update, so it sees them return to 0 only when
    // another frame runs.
    EXPECT_EQ(Run({{{"pad", {{"button", "A"}}}},
                   {{"pad", {{"button", "A"}}}, {"frames", 3}},
                   {{"expect", {{"Walker.padPresses", 2}, {"Walker.padHeldFrames", 4}}}},
                   {{"pad", {{"axis", {{"LeftX", -0.5}, {"TriggerRight", 1}}}}}, {"frames", 2}},
                   {{"expect", {{"Walker.leftX", -0.5}, {"Walker.triggerRight", 1}}}},
                   {{"frames", 1}},
                   {{"expect", {{"Walker.leftX", 0}, {"Walker.triggerRight", 0}}}}}),
              ScenarioOutcome::Passed)
        << out.str() << err.str();

    // The range depends on the axis: -0.5 was accepted for LeftX above but is refused for a
    // trigger, which runs from 0 to 1.
    const struct {
        json pad;
        const char* reason;
    } cases[] = {
        {{{"button", "Z"}}, "unknown gamepad button \"Z\""},
        {{{"axis", {{"LeftZ", 1}}}}, "unknown gamepad axis \"LeftZ\""},
        {{{"axis", {{"TriggerLeft", -0.5}}}}, "pad.axis.TriggerLeft: -0.5 is outside 0 to 1"},
        {{{"button", "A"}, {"axis", {{"LeftX", 1}}}}, "pad takes one of"},
    };
    for (const auto& c : cases) {
        err.str("");
        EXPECT_EQ(Run({{{"pad", c.pad}}}), ScenarioOutcome::Broken) << c.pad;
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
    }
}

// Scenario files that are not what they seem end as broken (exit 2) with the place, never as
// a crash.
class ScenarioFiles : public ScenarioSteps {
protected:
    // The folder's name is the same for every test of this process, so files left behind would be
    // found by the next one.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Broken(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder_);
        const std::filesystem::path file = folder_ / name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before RunFile reads it.
        std::ofstream(file) << text;
        return RunFile(file);
    }
    // Empties err first, so the text returned belongs to this file alone, and checks for Broken
    // here so that callers need look only at the message.
    std::string RunFile(const std::filesystem::path& file) {
        err.str("");
        ScenarioRunner runner(engine, prefs, {}, out, err);
        EXPECT_EQ(runner.RunFile(file), ScenarioOutcome::Broken) << file;
        return err.str();
    }

    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("longshot-scenarios-" + std::to_string(getpid()));
};

TEST_F(ScenarioFiles, BadFilesSayWhereAndWhy) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"steps": [{"frames": 1e999}]})", "number overflow parsing '1e999'"},
        {"{\"steps\": [],\n \"seed\": 1,\n \"steps\": [{\"frames\": 1}]}",
         "line 3, column 2: key \"steps\" appears twice in one object; first at line 1, column 2"},
        {R"({"steps": [{"set": {"prefs.a": 1, "prefs.a": 2}}]})",
         "key \"prefs.a\" appears twice in one object"},
        {R"({"steps": [{"frames": 1}, ]})", "line 1, column 27: syntax error"},
        {R"({"prefs": {"Sound": true}, "steps": []})",
         "prefs.Sound: expected a number (3 for an integer, 3.0 for a float), found true"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same bad.json, since opening the stream truncates the file.
        const std::string error = Broken("bad.json", c.text);
        EXPECT_NE(error.find("bad.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\n" << error;
    }
    // Relies on the loop above, whose calls to Broken have already created the folder.
    EXPECT_NE(RunFile(folder_).find("is a folder, not a file"), std::string::npos) << err.str();
    EXPECT_NE(RunFile(folder_ / "missing.json").find("cannot read the file"), std::string::npos);
}

// A screenshot may land only under the output folder, in a new file or one this run wrote.
TEST_F(ScenarioFiles, OutputFilesStayInTheirFolderAndNeverReplaceOthers) {
    namespace fs = std::filesystem;
    const fs::path shots = folder_ / "shots";
    fs::create_directories(shots);
    std::ofstream(shots / "old.png") << "the player's own";
    // By its spelling, away/x.png lies under shots, but the link leads out of it. It is refused
    // only if links are resolved before the path is compared.
    fs::create_symlink("/tmp", shots / "away");
    ScenarioContext context(engine, prefs, 1.0 / 60.0, folder_, shots);

    const fs::path fresh = context.ClaimOutputFile("fresh.png");
    EXPECT_EQ(fresh, fs::weakly_canonical(shots / "fresh.png")) << "outside the working directory";
    // Now the file exists, so the second claim succeeds only if the context remembers what it
    // handed out; a mere test for existence would refuse it.
    std::ofstream(fresh) << "written by this run";
    EXPECT_EQ(context.ClaimOutputFile("fresh.png"), fresh) << "its own file may be written again";
    // An absolute name is accepted too, as long as it ends up inside the folder once its dots are
    // resolved. The folder sub need not exist.
    EXPECT_EQ(context.ClaimOutputFile((shots / "sub/../next.png").string()),
              fs::weakly_canonical(shots / "next.png"));

    const struct {
        const char* name;
        const char* reason;
    } refused[] = {
        {"old.png", "\"old.png\" exists and this run did not write it; it is left as it is"},
        {"../escape.png", "is not a file under the output folder"},
        {"/dev/full", "is not a file under the output folder"},
        {"away/x.png", "is not a file under the output folder"},
        {"", "is not a file under the output folder"},
    };
    for (const auto& c : refused) {
        // Coming back without an exception is the failure here. ADD_FAILURE records it and lets
        // the remaining cases run.
        try {
            context.ClaimOutputFile(c.name);
            ADD_FAILURE() << c.name << " was claimed";
        } catch (const ScenarioError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    // The refusal must come before anything opens the file for writing, which would have emptied
    // it.
    std::ifstream old(shots / "old.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "the player's own");
}

}  // namespace

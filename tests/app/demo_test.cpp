/*
 * Checks what the program prints, at two levels. One test runs the whole app headless and matches
 * captured stdout; the other feeds JSON scenarios straight to a ScenarioRunner and gives the print
 * step its own stream, so printed values and error text can be compared apart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/PrintStep.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ScenarioRunner.h"
#include "menus/MainMenuManager.h"
#include "run/GameManager.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

std::string AssetFolder() {
    // The first parent_path drops the file name and the next two climb out of tests/app, so assets
    // is looked up beside the tests folder.
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets")
        .string();
}

// What `scripts/play` does without a display: a headless run with no scenario plays the demo.
TEST(Demo, AHeadlessRunWithoutAScenarioWinsLevelOneAndPrintsTheOutcomeAndTheNewProgress) {
    Log::SetEcho(false);
    app::Options options;
    options.headless = true;
    options.assets = AssetFolder();
    ::testing::internal::CaptureStdout();
    const int exitCode = app::Game(options).Run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_THAT(out, HasSubstr("MainMenuManager.LevelSelected = 1\n"
                               "GameManager.islevelWin = true\n"
                               "GameManager.islevelfailed = false\n"));
    EXPECT_THAT(out, HasSubstr("prefs.LevelsUnlocked = 2\nprefs.Score = 400\n"));
    EXPECT_THAT(out, HasSubstr("scenario passed"));
    // These statics outlive the Game object, so they are put back for whichever test runs next in
    // this process.
    MainMenuManager::LevelSelected = MainMenuManager::GunSelected = 0;
    GameManager::isgamestart = false;
}

TEST(PrintStep, PrintsEachAddressOrNothingWhenOneIsBad) {
    Log::SetEcho(false);
    Engine engine;
    // The load step needs a scene by this name; its builder adds no objects, so an address like
    // Nobody.field has nothing to match.
    engine.AddScene({"Empty", 0, [](Scene&, std::string&) { return true; }});
    PreferenceStore prefs;
    std::ostringstream printed, out, err;
    app::RegisterPrintStep(printed);
    ScenarioRunner runner(engine, prefs, {}, out, err);
    const nlohmann::json good = {
        {"prefs", {{"Score", 400}}},
        {"steps", {{{"load", "Empty"}}, {{"print", {"prefs.Score", "prefs.Blood"}}}}}};
    EXPECT_EQ(runner.Run(good, "good.json"), ScenarioOutcome::Passed);
    EXPECT_EQ(printed.str(), "prefs.Score = 400\nprefs.Blood = 0 (absent)\n");

    // Emptying the buffer keeps the first run's two lines out of the empty check after the second
    // run.
    printed.str("");
    const nlohmann::json bad = {
        {"steps", {{{"load", "Empty"}}, {{"print", {"prefs.Score", "Nobody.field"}}}}}};
    EXPECT_EQ(runner.Run(bad, "bad.json"), ScenarioOutcome::Broken);
    // prefs.Score is valid and listed first, yet even it must not be printed once a later address
    // fails.
    EXPECT_EQ(printed.str(), "");
    EXPECT_THAT(err.str(), HasSubstr("bad.json: step 2 (print)"));
    EXPECT_THAT(err.str(), HasSubstr("Nobody"));
}

}  // namespace

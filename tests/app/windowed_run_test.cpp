/*
 * Plays scenarios with a real OpenGL window and checks the screenshot step: what it saves, and
 * when it refuses. The fixture moves the process into a temporary folder, opens the window, adds
 * the step and loads the scene, in that order. Each test then sends a list of steps through Run
 * and looks at the outcome, the error text and the files on disk. Where no OpenGL context can be
 * had, the tests are skipped instead of failing. The working directory and the screen size reach
 * beyond one test, so TearDown puts both back.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/WindowedRun.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ScenarioRunner.h"
#include "engine/Screen.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Picture {
    int width = 0;
    int height = 0;
    int r = 0, g = 0, b = 0;  // the centre pixel
};

// Asks for three channels whatever the file holds, so a pixel is three bytes wide. If the file
// cannot be decoded the colour stays black, which fails a check for red.
Picture ReadPicture(const fs::path& file) {
    Picture picture;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (pixels) {
        // Whole rows first, then the column: in a picture of 4 by 2 the centre starts at (1 * 4 +
        // 2) * 3 = 18. The cast comes first so that the whole product is computed as size_t.
        const size_t centre =
            (static_cast<size_t>(picture.height / 2) * picture.width + picture.width / 2) * 3;
        picture.r = pixels[centre];
        picture.g = pixels[centre + 1];
        picture.b = pixels[centre + 2];
        stbi_image_free(pixels);
    }
    return picture;
}

// A scenario run in a real window through SDL's offscreen driver (llvmpipe, no display), on a
// scene that is one camera clearing to a colour the scenario sets. The working directory is a
// fresh folder, apart from the folder the scenario file names.
class WindowedScenario : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::RegisterEngineComponents(engine::ComponentRegistry::Instance());
        // Must be set before the window is opened, since SDL reads this variable when its video
        // part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine.AddScene({"Backdrop", 0, [](engine::Scene& scene, std::string&) {
                             auto* camera =
                                 scene.CreateHeldObject("Eye")->AddComponent<engine::Camera>();
                             camera->clearFlags = engine::CameraClearFlags::SolidColor;
                             camera->backgroundColor = {0, 1, 0, 1};
                             return true;
                         }});
        // The test name and process id keep tests that run side by side apart. A leftover folder
        // of the same name is removed first, because an old picture in it would satisfy the check
        // that a file exists.
        folder = fs::temp_directory_path() /
                 (std::string("longshot_") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                  std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "scenarios");
        // Stored before the skip below can happen: TearDown runs after a skip as well and needs a
        // directory to return to.
        previousDirectory = fs::current_path();
        fs::current_path(folder);

        options.scenario = "scenarios/shot.json";
        std::string error;
        window = app::WindowedRun::Open(engine, ui, gui, options, error);
        if (!window) {
            GTEST_SKIP() << "no OpenGL 3.3 context through the offscreen driver: " << error;
        }
        window->AddScreenshotStep();
        // The scenarios in these tests have no load step, so the scene has to be active before
        // Run.
        ASSERT_TRUE(engine.LoadNow("Backdrop"));
    }
    void TearDown() override {
        // The window goes first, while the engine, ui and gui it was opened with still exist. The
        // process then leaves the folder before the folder is deleted.
        window.reset();
        fs::current_path(previousDirectory);
        fs::remove_all(folder);
        engine::Screen::SetSize(engine::Screen::kHeadlessWidth, engine::Screen::kHeadlessHeight);
    }

    engine::ScenarioOutcome Run(const json& steps) {
        engine::ScenarioRunner runner(engine, prefs, {}, out, err);
        // The scenarios folder exists although no shot.json is written there. A picture saved
        // beside the scenario would therefore succeed, which lets the first test tell that place
        // from the working directory.
        return runner.Run({{"steps", steps}}, folder / "scenarios" / "shot.json");
    }

    engine::Engine engine;
    engine::UiSystem ui;
    engine::GuiSystem gui;
    engine::PreferenceStore prefs;
    app::Options options;
    std::unique_ptr<app::WindowedRun> window;
    fs::path folder;
    fs::path previousDirectory;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(WindowedScenario, SavesTheLatestFrameAtTheScreensSizeUnderTheWorkingDirectory) {
    const json steps = {{{"frames", 2}},
                        {{"set", {{"Camera.backgroundColor", {1, 0, 0, 1}}}}},
                        {{"frames", 1}},
                        {{"screenshot", "shot.png"}},
                        {{"expect_log", "Screenshot: saved shot.png"}}};
    ASSERT_EQ(Run(steps), engine::ScenarioOutcome::Passed) << out.str() << err.str();

    ASSERT_TRUE(fs::exists(folder / "shot.png")) << "a relative path is the working directory's";
    EXPECT_FALSE(fs::exists(folder / "scenarios" / "shot.png"));
    const Picture picture = ReadPicture(folder / "shot.png");
    EXPECT_EQ(picture.width, engine::Screen::width());
    EXPECT_EQ(picture.height, engine::Screen::height());
    // Red: the frame drawn after the colour changed, not the green one before it.
    EXPECT_GT(picture.r, 200);
    EXPECT_LT(picture.g, 50);
}

TEST_F(WindowedScenario, RefusesAScreenshotItCannotTake) {
    struct Case {
        json steps;
        const char* message;
    };
    // In this order: the first runs before any frame was drawn.
    const Case cases[] = {
        {{{{"screenshot", "early.png"}}}, "no frame has been drawn yet to save as early.png"},
        {{{{"frames", 1}}, {{"screenshot", "no/such/folder/shot.png"}}},
         "cannot write the screenshot no/such/folder/shot.png"},
        {{{{"screenshot", 3}}}, "screenshot: expected a file name, found integer 3"},
    };
    // The cases share one window. The frame drawn by the second case is still there for the third,
    // which is thus refused for its value and not for want of a frame.
    for (const Case& test : cases) {
        err.str("");
        EXPECT_EQ(Run(test.steps), engine::ScenarioOutcome::Broken) << test.steps;
        EXPECT_NE(err.str().find(test.message), std::string::npos) << err.str();
        // The scenario's own file must be named as well. None of the expected messages contains
        // "shot.json"; the second one ends in "shot.png".
        EXPECT_NE(err.str().find("shot.json"), std::string::npos) << err.str();
    }
}

TEST_F(WindowedScenario, OnceTheWindowIsGoneTheStepIsRefusedAsInAHeadlessRun) {
    // Frames still run without the window, so step 1 succeeds and the run breaks at the
    // screenshot.
    window.reset();
    EXPECT_EQ(Run({{{"frames", 1}}, {{"screenshot", "late.png"}}}),
              engine::ScenarioOutcome::Broken);
    EXPECT_NE(err.str().find("screenshot needs a windowed run"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(folder / "late.png"));
}

}  // namespace

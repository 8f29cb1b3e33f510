/*
 * Checks the path of the player's settings from a JSON file, through the current options shared by
 * the whole process, to the input and look code that reads them. The file tests open a path in a
 * temporary folder, change a setting, commit and read the file back, while the others set options
 * directly and feed simulated input. SetOptions changes the values in memory and CommitOptions
 * writes them, so a test can separate the two. Because options and input outlive a test, the tests
 * that set them put them back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "game/ActionInput.h"
#include "game/Options.h"

namespace fs = std::filesystem;
using game::Action;
using nlohmann::json;

namespace {

// A file that is missing or cannot be opened reads as an empty string, so a lost file shows up as
// a text mismatch.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is flushed before the next
// call opens the file.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

class OptionsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name gives each test of this fixture its own folder, and whatever an aborted
        // run left under the same name is removed before the test starts.
        folder = fs::temp_directory_path() /
                 ("longshot_options_" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "options.json";
        // The tests count lines over the whole log, so lines from an earlier test must be gone.
        engine::Log::Clear();
    }
    void TearDown() override {
        std::string ignored;
        // Moves the options off this test's file before its folder is deleted. The result is not
        // checked, as nothing depends on it any more.
        game::OpenOptions({}, ignored);
        fs::remove_all(folder);
    }

    void Open() {
        std::string error;
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(game::OpenOptions(file, error)) << error;
    }
    // Changes one setting, as the OPTIONS screen does, and ends the frame.
    void ChangeInvert(bool on) {
        // Starts from the current options, so settings loaded from the file are kept when the one
        // change is written.
        game::Options options = game::CurrentOptions();
        options.invertY = on;
        game::SetOptions(options);
        game::CommitOptions();
    }

    fs::path folder, file;
};

}  // namespace

TEST_F(OptionsFile, EverySettingReadsBackAfterARestart) {
    Open();
    game::Options changed;
    changed.lookSensitivity = 2.5f;
    changed.touchLookSensitivity = 0.5f;
    changed.zoomedLookRatio = 0.75f;
    changed.invertY = true;
    changed.fieldOfView = 90;
    changed.masterVolume = 0.5f;
    changed.musicVolume = 0.25f;
    changed.effectsVolume = 0;
    changed.fullscreen = true;
    changed.vsync = false;
    // 0 is an accepted cap and has to come back as 0, whereas 45 is refused in the damage cases
    // below.
    changed.frameRateCap = 0;
    changed.showFrameRate = true;
    changed.toggleAim = true;
    changed.toggleBreath = true;
    changed.padDeadZone = 0.3f;
    changed.padResponseCurve = 1.5f;
    changed.padLookSpeed = 360;
    std::string refusal;
    ASSERT_TRUE(game::Bind(changed, Action::Crouch, 'x', refusal));
    game::SetOptions(changed);
    game::CommitOptions();

    // Puts the defaults back in memory without committing, so the values compared below can only
    // come from the file. A commit here would overwrite them.
    game::SetOptions({});
    Open();
    EXPECT_EQ(game::CurrentOptions(), changed);
    EXPECT_EQ(json::parse(Read(file))["version"], 1);
}

TEST_F(OptionsFile, UnchangedSettingsWriteNothing) {
    Open();
    game::CommitOptions();
    EXPECT_FALSE(fs::exists(file)) << "defaults are not written until something changes";
    ChangeInvert(true);
    // With the file deleted, any write would bring it back, so its absence proves that the commit
    // did nothing.
    fs::remove(file);
    game::CommitOptions();  // nothing changed since the write
    EXPECT_FALSE(fs::exists(file));
    // Changes are judged by value: setting invertY to true when it is already true leaves nothing
    // to write.
    ChangeInvert(true);  // the same value again
    EXPECT_FALSE(fs::exists(file));
}

// Each damage reads as the defaults with one line naming the file and the place, and the file
// stays as it was until a change is written, when its copy stands beside it.
TEST_F(OptionsFile, DamagedFileReadsAsDefaultsAndIsKeptAsideBeforeItIsWritten) {
    // The place is a fragment the log line must contain, such as the line of a syntax error or the
    // name of the refused setting.
    struct Case {
        std::string text, place;
    };
    for (const Case& c : {
             // The cases run from broken syntax over a wrong root and a missing or mistyped
             // version to single bad values. One bad value discards the whole file. The last case
             // is well formed and names a real key, but w belongs to FORWARD by default, so the
             // binding rule refuses it.
             Case{"{\"version\": 1, \"invertY\": tru", "line 1"},
             Case{"{\"version\": 1, \"invertY\": true, \"invertY\": false}", "appears twice"},
             Case{"[1, 2]", "expected an object"},
             Case{"{\"invertY\": true}", "\"version\""},
             Case{"{\"version\": \"one\", \"invertY\": true}", "\"version\""},
             Case{"{\"version\": 1, \"invertY\": 3}", "invertY: expected true or false"},
             Case{"{\"version\": 1, \"fieldOfView\": 500}", "fieldOfView: expected a number 60"},
             Case{"{\"version\": 1, \"frameRateCap\": 45}", "frameRateCap"},
             Case{"{\"version\": 1, \"keys\": {\"infantry.crouch\": \"NoSuchKey\"}}",
                  "keys.infantry.crouch: expected a key name"},
             Case{"{\"version\": 1, \"keys\": {\"infantry.crouch\": \"w\"}}",
                  "W IS ALREADY BOUND TO FORWARD"},
         }) {
        SCOPED_TRACE(c.text);
        engine::Log::Clear();
        // Removed so that the copy checked at the end is the one made in this round.
        fs::remove(folder / "options.json.bad");
        Write(file, c.text);
        // Opening succeeds even though the text is damaged: the player gets defaults and the
        // reason goes to the log, not to the error string.
        Open();
        EXPECT_EQ(game::CurrentOptions(), game::Options{});
        EXPECT_EQ(engine::Log::CountContaining(file.string()), 1u);
        EXPECT_TRUE(engine::Log::Contains(c.place));
        EXPECT_EQ(Read(file), c.text) << "read, never rewritten while nothing changed";

        ChangeInvert(true);
        EXPECT_EQ(Read(folder / "options.json.bad"), c.text);
        // Parsing throws on bad syntax, so this also shows that the damaged text was replaced by a
        // valid document.
        EXPECT_EQ(json::parse(Read(file))["invertY"], true);
    }
}

TEST_F(OptionsFile, NewerVersionKeepsItsVersionAndTheKeysThisBuildDoesNotKnow) {
    Write(
        file,
        R"({"version": 7, "fieldOfView": 80, "hdr": true, "keys": {"infantry.crouch": "x", "pad.jump": "A"}})");
    Open();
    EXPECT_FLOAT_EQ(game::CurrentOptions().fieldOfView, 80);
    EXPECT_EQ(game::KeyFor(Action::Crouch), 'x');
    // The write has to update the loaded document instead of building a new one. Otherwise the
    // version would drop from 7 to 1, and hdr and pad.jump, one at the top level and one inside
    // keys, would be lost.
    ChangeInvert(true);
    const json written = json::parse(Read(file));
    EXPECT_EQ(written["version"], 7);
    EXPECT_EQ(written["hdr"], true);
    EXPECT_EQ(written["keys"]["pad.jump"], "A");
    EXPECT_EQ(written["keys"]["infantry.crouch"], "x");
    // A higher version is not damage, so no copy is set aside.
    EXPECT_FALSE(fs::exists(folder / "options.json.bad"));
}

TEST_F(OptionsFile, FolderInPlaceOfTheFileIsRefusedAndLeftAlone) {
    // A directory at the file's own path makes the open itself fail, unlike damaged text, which
    // opens with defaults.
    fs::create_directories(file);
    std::string error;
    EXPECT_FALSE(game::OpenOptions(file, error));
    EXPECT_NE(error.find("options.json"), std::string::npos) << error;
    // After a refused open the setting can still change in memory, but the commit must not touch
    // the path.
    ChangeInvert(true);
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(OptionsBindings, AKeyServesOneActionPerModeButBothModes) {
    game::Options options;
    std::string refusal;
    EXPECT_FALSE(game::Bind(options, Action::Fire, 'r', refusal));
    EXPECT_EQ(refusal, "R IS ALREADY BOUND TO RELOAD");
    // A refused bind leaves the options as they were: Fire keeps its default mouse button.
    EXPECT_EQ(options.keys[static_cast<int>(Action::Fire)], engine::KeyCode::Mouse0);
    EXPECT_TRUE(game::Bind(options, Action::SniperReload, 'c', refusal))
        << "the soldier's crouch key is free at the sniper post";
    EXPECT_TRUE(game::Bind(options, Action::Crouch, 'c', refusal)) << "its own key again";
    // The order matters here. Crouch has to move to x before Prone can take c, because the two
    // share a mode.
    EXPECT_TRUE(game::Bind(options, Action::Crouch, 'x', refusal));
    EXPECT_TRUE(game::Bind(options, Action::Prone, 'c', refusal)) << "c was freed";
}

// Starts each test with default bindings and no input, and restores both afterwards, since they
// are static state that the next test would inherit.
class ActionInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        game::SetOptions({});
    }
    void TearDown() override {
        engine::Input::Reset();
        game::SetOptions({});
    }
    void Bind(Action action, int key) {
        game::Options options = game::CurrentOptions();
        std::string refusal;
        // The fixture's own Bind hides the free function of the same name, so the call has to be
        // qualified.
        ASSERT_TRUE(game::Bind(options, action, key, refusal)) << refusal;
        game::SetOptions(options);
    }
    void Press(int key) {
        engine::Input::PressKey(key);
        // Starts the frame in which the press is seen as new. The key is not released, so it stays
        // held until Input is reset.
        engine::Input::BeginFrame();
    }
};

TEST_F(ActionInputTest, ReboundKeyDrivesTheActionAndTheOldOneNoLonger) {
    Press('c');
    EXPECT_TRUE(game::ActionDown(Action::Crouch));
    // Drops the held c, so that pressing it again after the rebinding is a fresh press.
    engine::Input::Reset();
    Bind(Action::Crouch, 'x');
    Press('c');
    EXPECT_FALSE(game::ActionDown(Action::Crouch));
    Press('x');
    EXPECT_TRUE(game::ActionDown(Action::Crouch));
    EXPECT_TRUE(game::ActionHeld(Action::Crouch));
}

TEST_F(ActionInputTest, DefaultFireAnswersItsButtonAndAReboundOneOnlyItsKey) {
    engine::Input::SetButtonOverride("Fire1", true);
    engine::Input::BeginFrame();
    EXPECT_TRUE(game::ActionHeld(Action::Fire));
    // The button override is still on at this point, so a false result shows that rebinding cut
    // the link to the named button.
    Bind(Action::Fire, 'k');
    EXPECT_FALSE(game::ActionHeld(Action::Fire));
    engine::Input::ClearButtonOverrides();
    Press('k');
    EXPECT_TRUE(game::ActionHeld(Action::Fire));
    EXPECT_TRUE(game::ActionDown(Action::Fire));
}

TEST_F(ActionInputTest, WalkingAxisFollowsTheBoundKeys) {
    Press('w');
    // The negative action comes first and the positive one second, so Forward alone gives 1.
    EXPECT_FLOAT_EQ(game::ActionAxis(Action::Back, Action::Forward, "Vertical"), 1);
    engine::Input::Reset();
    Bind(Action::Forward, 'i');
    Press('w');
    // Zero also shows that w no longer gets through by way of the named axis once Forward has
    // moved to i.
    EXPECT_FLOAT_EQ(game::ActionAxis(Action::Back, Action::Forward, "Vertical"), 0);
    Press('i');
    EXPECT_FLOAT_EQ(game::ActionAxis(Action::Back, Action::Forward, "Vertical"), 1);
}

TEST(OptionsLook, SensitivityRatioAndInvertShapeTheLook) {
    game::Options options;
    options.lookSensitivity = 2;
    options.touchLookSensitivity = 0.5f;
    options.zoomedLookRatio = 0.25f;
    options.invertY = true;
    game::SetOptions(options);
    struct Case {
        game::LookSource source;
        bool zoomed;
        engine::Vector2 shaped;
    };
    // The input is (1, 2). On the desktop it is doubled and y is negated, giving (2, -4), and
    // zooming multiplies that by 0.25 to (0.5, -1). Touch uses its own factor of 0.5 in place of
    // the desktop's 2.
    for (const Case& c : {Case{game::LookSource::Desktop, false, {2, -4}},
                          Case{game::LookSource::Desktop, true, {0.5f, -1}},
                          Case{game::LookSource::Touch, false, {0.5f, -1}}}) {
        EXPECT_EQ(game::ShapeLook({1, 2}, c.source, c.zoomed), c.shaped);
    }
    // This test has no fixture, so it puts the defaults back itself.
    game::SetOptions({});
}

TEST(OptionsHoldOrToggle, HoldFollowsTheKeyAndToggleFlipsOnEachPress) {
    game::HoldOrToggle aim;
    // The first argument selects toggling. With it false the result follows the key and drops as
    // soon as the key is up.
    EXPECT_TRUE(aim.Update(false, true, true));
    EXPECT_FALSE(aim.Update(false, false, false));
    // The same object carries on from off, so the first press in toggle mode turns it on and the
    // second turns it off.
    EXPECT_TRUE(aim.Update(true, true, true));
    EXPECT_TRUE(aim.Update(true, false, false)) << "stays on after the key is let go";
    EXPECT_FALSE(aim.Update(true, true, true));
}

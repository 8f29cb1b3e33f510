/*
 * Drives an infantry level's menu through its states: objective, play, pause, controls and finish.
 * A test loads the scene, calls the menu or presses Escape, runs frames, then reads panels, clock,
 * enabler and time scale. Frames advance real time even at time scale 0, which is how the tests
 * tell a stopped clock from one that had no chance to run. Preferences, options, log and time
 * scale are shared by the whole process, so tests that depend on them set or clear them first.
 */
#include <string>

#include "MenuFixture.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "game/Options.h"
#include "infantry/level/BestTimes.h"

using namespace engine;

namespace {

TEST_F(MenuTest, TheLevelOpensOnTheObjectiveWithTheSoldierFrozenAfterOneStep) {
    LoadLevel();
    EXPECT_TRUE(menu->objectivePanel->activeSelf());
    EXPECT_FALSE(enabler->activeSelf());
    EXPECT_FALSE(menu->hudObjects[0]->activeSelf());
    EXPECT_EQ(menu->clockText->text, "0:00.0");
    EXPECT_EQ(menu->controlsText->text,
              "W A S D or arrows - walk\nLEFTSHIFT - run\nSPACE - jump\nC - crouch\nZ - prone\n"
              "LEFT MOUSE - fire\nRIGHT MOUSE - aim\nR - reload\n1 2 or wheel - switch weapon\n"
              "G - flashlight\nV - third-person view\nF - use, pick up\nESCAPE - pause");
    Frames(3);  // at least one physics step of 0.02 s
    EXPECT_EQ(Time::timeScale(), 0);
    PressEscape();
    EXPECT_FALSE(menu->pausePanel->activeSelf()) << "no pause before GO";
}

TEST_F(MenuTest, GoFreesTheSoldierAndRunsTheClockInGameTime) {
    LoadLevel();
    Frames(3);
    std::string error;
    // Called by its operation name, so the test also fails if LetGo is not registered under it.
    ASSERT_TRUE(menu->CallOperation("LetGo", {}, &error)) << error;
    EXPECT_FALSE(menu->objectivePanel->activeSelf());
    EXPECT_TRUE(enabler->activeSelf());
    EXPECT_TRUE(menu->hudObjects[0]->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    Seconds(2);
    EXPECT_NEAR(menu->playTime, 2, 0.02f);
    // 120 frames of 1/60 s may add up to slightly under 2, and 1.99 with its tenths cut rather
    // than rounded reads 0:01.9.
    EXPECT_TRUE(menu->clockText->text == "0:02.0" || menu->clockText->text == "0:01.9")
        << menu->clockText->text;
}

// The enabler goes off at once; time stops only after a physics step has run with it off,
// the step in which EnableHelper takes the soldier's control away.
TEST_F(MenuTest, EscapePausesTheClockAndTimeAndEscapeAgainResumes) {
    LoadLevel();
    menu->LetGo();
    Seconds(1);
    // Not PressEscape, which runs two frames, about 0.033 s: a physics step could pass and stop
    // time before the checks below see it still running.
    Input::PressKey(27);
    Frames(1);
    Input::ReleaseKey(27);
    EXPECT_TRUE(menu->ispause);
    EXPECT_TRUE(menu->pausePanel->activeSelf());
    EXPECT_FALSE(enabler->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    const float played = menu->playTime;
    Frames(2);  // 1/30 s: a physics step of 0.02 s runs
    EXPECT_EQ(Time::timeScale(), 0);
    Seconds(1);
    EXPECT_EQ(menu->playTime, played);
    PressEscape();
    EXPECT_FALSE(menu->ispause);
    EXPECT_FALSE(menu->pausePanel->activeSelf());
    EXPECT_TRUE(enabler->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    Seconds(1);
    // Resuming takes effect in the first frame of PressEscape, so its release frame may count too:
    // 1/60 s, about 0.017, which the tolerance of 0.02 covers.
    EXPECT_NEAR(menu->playTime, played + 1, 0.02f);
}

TEST_F(MenuTest, TheControlsPanelOpensFromThePauseAndEscapeGoesBackToIt) {
    LoadLevel();
    menu->LetGo();
    menu->Pause();
    menu->ShowControls();
    EXPECT_FALSE(menu->pausePanel->activeSelf());
    EXPECT_TRUE(menu->controlsPanel->activeSelf());
    PressEscape();
    EXPECT_TRUE(menu->pausePanel->activeSelf());
    EXPECT_FALSE(menu->controlsPanel->activeSelf());
    EXPECT_TRUE(menu->ispause);
    EXPECT_FALSE(enabler->activeSelf());
    // Keys bound in OPTIONS meanwhile show the next time the panel opens.
    game::Options options = game::CurrentOptions();
    std::string refused;
    ASSERT_TRUE(game::Bind(options, game::Action::Crouch, 'x', refused)) << refused;
    // With the up arrow as the main key for Forward, the arrows are no longer a spare set beside
    // the letters, so the walk line must drop them.
    ASSERT_TRUE(game::Bind(options, game::Action::Forward, engine::KeyCode::UpArrow, refused));
    game::SetOptions(options);
    menu->ShowControls();
    const std::string& text = menu->controlsText->text;
    EXPECT_NE(text.find("X - crouch"), std::string::npos) << text;
    EXPECT_EQ(text.find("or arrows"), std::string::npos) << text;
    // The options outlive the test; left changed, they would break the test that expects the
    // default key list.
    game::SetOptions(game::Options{});
}

TEST_F(MenuTest, TheFinishStopsTheClockShowsTheTimeAndKeepsTheBest) {
    PreferenceFolder folder;
    // Opened before the level loads, because the menu already holds its best time when LoadLevel
    // returns.
    OpenStore(folder.Preferences());
    LoadLevel();
    // Zero stands for no best time yet.
    EXPECT_EQ(menu->bestTime, 0);
    PlayTo(3);
    EXPECT_TRUE(menu->finishPanel->activeSelf());
    EXPECT_FALSE(enabler->activeSelf());
    EXPECT_TRUE(menu->newBest);
    EXPECT_NEAR(menu->bestTime, 3, 0.05f);
    // Stops before the seconds digit, since a run of about 3 s may read 0:02.9 or 0:03.0.
    EXPECT_EQ(menu->finishTimeText->text.substr(0, 3), "0:0");
    EXPECT_EQ(menu->bestTimeText->text, "NEW " + menu->finishTimeText->text);
    const float played = menu->playTime;
    Seconds(1);
    EXPECT_EQ(menu->playTime, played) << "the clock stopped";
    // Times are kept under the scene's name.
    EXPECT_NE(folder.Read().find("\"Course\""), std::string::npos);

    LoadLevel();  // a slower run keeps the best read back from the file
    EXPECT_FLOAT_EQ(menu->bestTime, played);
    PlayTo(5);
    EXPECT_FALSE(menu->newBest);
    EXPECT_FLOAT_EQ(menu->bestTime, played);
    // The finish text shows this run of about 5 s, the best text the earlier one of about 3 s.
    EXPECT_NE(menu->bestTimeText->text, menu->finishTimeText->text);
    EXPECT_EQ(menu->bestTimeText->text.substr(0, 3), "0:0");

    LoadLevel();  // a faster one replaces it
    PlayTo(2);
    EXPECT_TRUE(menu->newBest);
    EXPECT_LT(menu->bestTime, played);
}

TEST_F(MenuTest, ContinuingAfterTheFinishPlaysOnWithTheClockStopped) {
    LoadLevel();
    // No file is open here, so this time is recorded in memory; the tests that check bestTime open
    // a folder of their own.
    PlayTo(1);
    menu->Resume();
    EXPECT_FALSE(menu->finishPanel->activeSelf());
    EXPECT_TRUE(enabler->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    const float played = menu->playTime;
    Seconds(1);
    // Game time runs again, but playTime stays the time taken to reach the finish.
    EXPECT_EQ(menu->playTime, played);
    PressEscape();
    EXPECT_TRUE(menu->pausePanel->activeSelf()) << "the pause still opens";
    EXPECT_FALSE(menu->finishPanel->activeSelf()) << "the finish shows once";
}

TEST_F(MenuTest, ADamagedBestTimeFileReadsAsNoBestTimeAndIsReplacedByTheNextFinish) {
    PreferenceFolder folder;
    // Cut off after a valid entry: the 12.5 must not be used, or the finish after about 1 s would
    // be compared with it.
    folder.Write("{\"Course\": 12.5,");
    OpenStore(folder.Preferences());
    // Cleared after the store opens, so the line found below comes from loading the level.
    Log::Clear();
    LoadLevel();
    EXPECT_EQ(menu->bestTime, 0);
    EXPECT_TRUE(Log::Contains(folder.BestTimes().string()));
    PlayTo(1);
    EXPECT_TRUE(menu->newBest);
    // Read by a new object from disk and compared exactly, so the float must survive the file's
    // text form unchanged.
    EXPECT_EQ(BestTimes(folder.BestTimes()).Best("Course"), menu->bestTime);
}

TEST_F(MenuTest, LeavingTheLevelWhilePausedLeavesTimeRunning) {
    LoadLevel();
    Frames(3);
    // The opening objective's freeze serves as the pause here.
    ASSERT_EQ(Time::timeScale(), 0);
    LoadLevel();
    // No frame has run since the load, so the new menu has not yet had the physics step after
    // which it stops time.
    EXPECT_EQ(Time::timeScale(), 1) << "until the new level's own objective freezes it";
}

TEST_F(MenuTest, MissingPanelsAreReportedOnceEachAndTheMenuStillWorks) {
    LoadLevel();
    menu->pausePanel = nullptr;
    menu->LetGo();
    // Cleared after LetGo, so the count below covers the key presses alone.
    Log::Clear();
    PressEscape();
    PressEscape();
    // The presses pause, resume and pause again. The second pause adds no line, which leaves two
    // lines and the menu paused.
    PressEscape();
    EXPECT_TRUE(menu->ispause);
    EXPECT_EQ(Log::Lines().size(), 2u) << "one for Pause, one for Resume";
    EXPECT_TRUE(Log::Contains("pausePanel"));
}

}  // namespace

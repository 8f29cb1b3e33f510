/*
 * Plays GameManager through whole runs: creation, LetGo, clock, win or fail, pause and scene
 * changes. A typical test sets preferences, calls Play, then LetGo, raises a static outcome flag
 * and steps frames past the delays it expects: 2 s to the win or fail panel and, after a win,
 * about 2 s more to the break ad and frozen time. Preferences are kept across loads, so tests that
 * win several runs set them again for each pass. Where a delay matters, checks sit just short of
 * it and just beyond it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RunFixture.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "platform/TouchInput.h"

using namespace engine;

namespace {

using Flags = GameManager;

TEST_F(RunTest, CreationClearsTheRunFlagsAndShowsTheChosenPlayerAndObjective) {
    // The flags and the time settings are static and survive a scene load, so they are soiled here
    // to show that waking the manager resets them.
    Flags::islevelWin = Flags::islevelfailed = Flags::isgamestart = Flags::isnext = true;
    Flags::HeadShot = 300;
    Time::SetTimeScale(0);
    Time::SetFixedDeltaTime(0.01f);
    Play(3);

    EXPECT_FALSE(Flags::islevelWin);
    EXPECT_FALSE(Flags::islevelfailed);
    EXPECT_FALSE(Flags::isgamestart);
    EXPECT_FALSE(Flags::isnext);
    EXPECT_EQ(Flags::HeadShot, 0);
    EXPECT_EQ(manager->Levelamount, 200);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(Panel(2)->activeSelf());
    EXPECT_TRUE(Panel(3)->activeSelf());
    EXPECT_FALSE(alltext->activeSelf());
    EXPECT_EQ(manager->objective->text, "Objective 2");
    // Level 3 maps to slot 2; its player shows at once, its level object only after LetGo.
    for (int slot = 0; slot < kSlots; ++slot) {
        EXPECT_EQ(players[slot]->activeSelf(), slot == 2) << "player " << slot;
        EXPECT_FALSE(levels[slot]->activeSelf()) << "level objects wait for LetGo";
    }

    manager->LetGo();
    EXPECT_TRUE(Flags::isgamestart);
    EXPECT_FALSE(Panel(3)->activeSelf());
    EXPECT_TRUE(levels[2]->activeSelf());
    EXPECT_FALSE(clock->gameObject()->activeSelf()) << "level 3 has no clock";
}

TEST_F(RunTest, UntimedLevelNeverFailsOnTime) {
    Play(3);
    manager->LetGo();
    // 70 s is longer than the one-minute clock of a timed level, so a clock running here would
    // have failed the run.
    Seconds(70);
    EXPECT_FALSE(Flags::islevelfailed);
    EXPECT_FALSE(Panel(1)->activeSelf());
}

TEST_F(RunTest, TimedLevelUsesTheSameSlotWithTheClockAndFailsWhenItRunsOut) {
    // Level 23 is the third of the timed range starting at 21, so it shares slot 2 with level 3.
    Play(23);
    EXPECT_TRUE(players[2]->activeSelf());
    EXPECT_EQ(manager->objective->text, "Objective 2");

    // Before LetGo the clock stands still.
    Seconds(1);
    EXPECT_FLOAT_EQ(manager->m_mins, 1);
    // The total is kept in hundredths of a second: 1 minute is 60 x 100 = 6000.
    EXPECT_FLOAT_EQ(manager->m_totalmiliseconds, 6000);
    EXPECT_EQ(clock->text, "1:00.00");

    manager->LetGo();
    EXPECT_TRUE(clock->gameObject()->activeSelf());
    EXPECT_TRUE(levels[2]->activeSelf());
    Frames(1);
    EXPECT_EQ(clock->text.substr(0, 6), "0:59.9") << clock->text;
    EXPECT_EQ(clock->text, "0:59.97");

    // Every label on the way down is m:s:hh with nothing below zero.
    while (!Flags::islevelfailed && Time::time() < 70) {
        // The limit of 70 s ends the loop if the flag never rises; the check after it then fails.
        Frames(1);
        ASSERT_EQ(clock->text.find('-'), std::string::npos) << clock->text;
    }
    EXPECT_TRUE(Flags::islevelfailed);
    EXPECT_NEAR(Time::time(), 61, 0.1) << "one second before LetGo, then the minute";
    EXPECT_EQ(clock->text, "0:00.00");
    Frames(1);
    EXPECT_EQ(clock->text, "0:00.00") << "the clock stops at zero";

    // One frame plus 1.9 s is still under the 2 s delay; 0.2 s more passes it.
    Seconds(1.9f);
    EXPECT_FALSE(Panel(1)->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(Panel(1)->activeSelf());
    EXPECT_EQ(Preferences::GetInt("Score"), 0);
}

TEST_F(RunTest, TheBackKeyDoesNothingBeforeLetGo) {
    Play(23);
    PressBack();
    EXPECT_FALSE(manager->ispause);
    EXPECT_FALSE(Panel(0)->activeSelf());
    EXPECT_FALSE(Log::Contains("Inside Btn Input"));
}

// Win of the highest unlocked level: the whole timeline from the flag to the frozen clock.
TEST_F(RunTest, WinOpensItsPanelAfterTwoSecondsAndPaysOnce) {
    // The reward is Levelamount, 200, plus a bonus of 200 for a head shot: 200 + 200 = 400. The
    // 300 in HeadShot marks that there was one and is not itself added.
    const struct {
        int headShot;
        int score;
        const char* indicator;
    } cases[] = {{0, 200, "No"}, {300, 400, "Yes"}};
    for (const auto& c : cases) {
        // A win pays only on the highest unlocked level, so 3 must be put back before the second
        // pass, as the first raised it to 4.
        Preferences::SetInt("LevelsUnlocked", 3);
        Preferences::SetInt("Score", 0);
        platform::AdService::Instance().ClearCalls();
        Play(3);
        manager->LetGo();
        Frames(1);
        Flags::islevelWin = true;
        Flags::HeadShot = c.headShot;
        Frames(1);  // the flag is seen here
        // Expected order: the panel at 2 s, the player and touch controls hidden with the advert
        // shown by about 2.25 s, the break ad and frozen time by about 4.25 s. The checks sit on
        // both sides of the first step and after the others.
        Seconds(1.95f);
        EXPECT_FALSE(Panel(2)->activeSelf());
        Seconds(0.1f);
        EXPECT_TRUE(Panel(2)->activeSelf());
        EXPECT_EQ(Preferences::GetInt("LevelsUnlocked"), 4);
        EXPECT_EQ(Preferences::GetInt("Score"), c.score);
        EXPECT_EQ(PanelText(0), c.indicator);
        EXPECT_EQ(PanelText(1), std::to_string(c.score));
        EXPECT_EQ(PanelText(2), std::to_string(c.score)) << "the points paid, bonus included";
        EXPECT_FALSE(Hud(0)->activeSelf());
        EXPECT_TRUE(players[2]->activeSelf());
        EXPECT_TRUE(Log::Contains("Inside win panal : 3"));

        Seconds(0.2f);
        EXPECT_FALSE(players[2]->activeSelf());
        EXPECT_FALSE(touchControls->activeSelf());
        EXPECT_TRUE(advertise->activeSelf());
        EXPECT_EQ(BreakAds(), 0);

        Seconds(2);
        EXPECT_FALSE(advertise->activeSelf());
        EXPECT_EQ(BreakAds(), 1);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);

        Seconds(5);  // frozen: nothing more happens, the reward is not paid again
        // Letting time run again gives any leftover timed call its chance to fire; the totals must
        // not move.
        Time::SetTimeScale(1);
        Seconds(5);
        EXPECT_EQ(Preferences::GetInt("Score"), c.score);
        EXPECT_EQ(Preferences::GetInt("LevelsUnlocked"), 4);
        EXPECT_EQ(BreakAds(), 1);
    }
}

TEST_F(RunTest, WinningAnotherLevelThanTheHighestPaysNothing) {
    Preferences::SetInt("LevelsUnlocked", 9);
    Preferences::SetInt("Score", 600);
    Play(4);
    manager->paneltext[2]->text = "before";
    manager->LetGo();
    Flags::islevelWin = true;
    Flags::HeadShot = 300;
    Seconds(2.1f);
    EXPECT_TRUE(Panel(2)->activeSelf());
    EXPECT_EQ(Preferences::GetInt("LevelsUnlocked"), 9);
    EXPECT_EQ(Preferences::GetInt("Score"), 600);
    EXPECT_EQ(PanelText(2), "before");
    // The head shot is shown even though it earns nothing here, and the score text gives the
    // stored total of 600.
    EXPECT_EQ(PanelText(0), "Yes");
    EXPECT_EQ(PanelText(1), "600");
}

// The reward is read from Levelamount when the win panel opens, not fixed at 200.
TEST_F(RunTest, AWinPaysWhatLevelamountHolds) {
    const struct {
        int headShot;
        int score;
    } cases[] = {{0, 350}, {300, 550}};
    for (const auto& c : cases) {
        Preferences::SetInt("LevelsUnlocked", 2);
        Preferences::SetInt("Score", 0);
        Play(2);
        // Set after Play, since a freshly loaded manager holds 200. With a head shot the win then
        // pays 350 + 200 = 550.
        manager->Levelamount = 350;
        manager->LetGo();
        Flags::islevelWin = true;
        Flags::HeadShot = c.headShot;
        Seconds(2.1f);
        EXPECT_EQ(Preferences::GetInt("Score"), c.score) << "head shot " << c.headShot;
        EXPECT_EQ(PanelText(2), std::to_string(c.score));
        EXPECT_EQ(PanelText(1), std::to_string(c.score));
    }
}

TEST_F(RunTest, WinningLevelFifteenUnlocksTwentyOne) {
    // Level 15 is the last of the untimed range and 21 the first timed one; adding 1 would land in
    // the gap between them.
    Preferences::SetInt("LevelsUnlocked", 15);
    Play(15);
    manager->LetGo();
    Flags::islevelWin = true;
    Seconds(2.1f);
    EXPECT_EQ(Preferences::GetInt("LevelsUnlocked"), 21);
    EXPECT_TRUE(Log::Contains("InSide if Playerpref"));
}

// The first flag decides the run: the second, raised before the first's panel opened, opens
// nothing and pays nothing.
TEST_F(RunTest, TheFirstOutcomeDecidesTheRun) {
    for (const bool winFirst : {true, false}) {
        SCOPED_TRACE(winFirst ? "win, then fail" : "fail, then win");
        Preferences::SetInt("LevelsUnlocked", 3);
        Preferences::SetInt("Score", 0);
        platform::AdService::Instance().ClearCalls();
        Play(3);
        manager->LetGo();
        (winFirst ? Flags::islevelWin : Flags::islevelfailed) = true;
        Seconds(1);
        (winFirst ? Flags::islevelfailed : Flags::islevelWin) = true;
        // The second flag's own 2 s would end 3 s after the first flag; at 4.1 s both delays are
        // over, so a second panel would be showing if it were going to open.
        Seconds(3.1f);
        EXPECT_EQ(Panel(2)->activeSelf(), winFirst);
        EXPECT_EQ(Panel(1)->activeSelf(), !winFirst);
        EXPECT_EQ(Preferences::GetInt("Score"), winFirst ? 200 : 0);
        EXPECT_EQ(Preferences::GetInt("LevelsUnlocked"), winFirst ? 4 : 3);
        Seconds(2.3f);
        EXPECT_EQ(BreakAds(), 1);
    }
}

// The fail panel says why the level was lost; the first cause counts, a flag raised with no
// cause leaves the line empty.
TEST_F(RunTest, TheFailPanelSaysWhy) {
    const struct {
        int level;
        std::function<void()> lose;
        const char* reason;
    } cases[] = {
        {3, [] { GameManager::Fail(FailCause::CivilianHit); }, "You hit a civilian."},
        {3, [] { GameManager::Fail(FailCause::TargetEscaped); },
         "The terrorist escaped through the door."},
        {23, [] {}, "Time is up."},  // the clock runs out by itself
        {23, [] { GameManager::Fail(FailCause::CivilianHit); }, "You hit a civilian."},
        {3, [] { Flags::islevelfailed = true; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // The stale text shows that the line is really emptied when no cause is given, as in the
        // last case.
        Play(c.level, [this](engine::Scene&) { manager->failreason->text = "stale"; });
        manager->LetGo();
        Frames(1);
        c.lose();
        Seconds(62.5f);  // past the one-minute clock and the panel's 2 s
        EXPECT_TRUE(Panel(1)->activeSelf());
        EXPECT_EQ(manager->failreason->text, c.reason);
    }
}

// A timed level's own clock and objective; the untimed level on the same slot keeps its own.
TEST_F(RunTest, ATimedLevelHasItsOwnClockAndObjective) {
    const auto timed = [this](engine::Scene&) {
        // Entries go by slot: level 23 takes index 2, 35 s. A 0 or an empty text means none of its
        // own, so level 22 falls back to one minute and "Objective 1".
        manager->timedseconds = {0, 0, 35};
        manager->timedobjectivemessage = {"", "", "Timed 2"};
    };
    Play(23, timed);
    EXPECT_FLOAT_EQ(manager->m_mins, 0);
    EXPECT_FLOAT_EQ(manager->m_seconds, 35);
    EXPECT_EQ(manager->objective->text, "Timed 2");
    manager->LetGo();
    Seconds(34.9f);
    EXPECT_FALSE(Flags::islevelfailed);
    Seconds(0.2f);
    EXPECT_TRUE(Flags::islevelfailed);
    EXPECT_EQ(clock->text, "0:00.00");

    Play(3, timed);
    EXPECT_EQ(manager->objective->text, "Objective 2");
    Play(22, timed);
    EXPECT_FLOAT_EQ(manager->m_mins, 1) << "no clock of its own: m_startingMinutes";
    EXPECT_EQ(manager->objective->text, "Objective 1");
}

TEST_F(RunTest, TheClockStopsWithTheOutcome) {
    Play(23);
    manager->LetGo();
    Seconds(1);
    Flags::islevelWin = true;
    Frames(1);
    const float left = manager->m_totalmiliseconds;
    // 1.5 s stays within the 2 s before the panel, while time still runs, so only the outcome can
    // be holding the clock.
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(manager->m_totalmiliseconds, left);
}

// The world stops at once on the pause panel; Escape there resumes, and a pause left before
// its ad break has none, so no break ad ever comes without its panel.
TEST_F(RunTest, PauseAndResume) {
    Preferences::SetInt("Score", 800);
    Play(5);
    manager->LetGo();
    Frames(2);
    PressBack();
    EXPECT_TRUE(Log::Contains("Inside Btn Input"));
    EXPECT_TRUE(manager->ispause);
    EXPECT_FALSE(Flags::isgamestart);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Panel(0)->activeSelf());
    EXPECT_TRUE(advertise->activeSelf());
    EXPECT_TRUE(alltext->activeSelf());
    EXPECT_FALSE(Hud(0)->activeSelf());
    EXPECT_FALSE(Hud(1)->activeSelf());
    EXPECT_EQ(PanelText(0), "No");
    EXPECT_EQ(PanelText(1), "800");

    // Frames go on at time scale 0. The break is due 2 s of real time after the pause, so resuming
    // after 1 s must cancel it; the 2 s waited below go past that moment.
    Seconds(1);
    PressBack();
    EXPECT_FALSE(manager->ispause);
    EXPECT_TRUE(Flags::isgamestart);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Panel(0)->activeSelf());
    EXPECT_FALSE(alltext->activeSelf());
    EXPECT_FALSE(advertise->activeSelf());
    EXPECT_TRUE(Hud(0)->activeSelf());
    EXPECT_EQ(PanelText(0), "");
    EXPECT_EQ(PanelText(1), "");
    Seconds(2);
    EXPECT_EQ(BreakAds(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    // A pause held 2 s of real time gets its break on the panel, which stays open.
    manager->Pause();
    Seconds(2.1f);
    EXPECT_EQ(BreakAds(), 1);
    EXPECT_FALSE(advertise->activeSelf());
    EXPECT_TRUE(Panel(0)->activeSelf());
    manager->Resume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// The on-screen back button of the touch kit pauses too.
TEST_F(RunTest, TheTouchBackButtonPauses) {
    struct BackButton : platform::TouchControl {
        std::optional<bool> KeyDown(int code) const override {
            return code == 27 ? std::optional<bool>(true) : std::nullopt;
        }
    } button;
    Play(5);
    manager->LetGo();
    // On for a single frame: the control reports the key as down whenever asked, and a second
    // press could resume the run.
    button.SetSwitchedOn(true);
    Frames(1);
    button.SetSwitchedOn(false);
    EXPECT_TRUE(manager->ispause);
    EXPECT_TRUE(Panel(0)->activeSelf());
    EXPECT_TRUE(Log::Contains("Inside touch back key"));
    EXPECT_FALSE(Log::Contains("Inside Btn Input"));
}

TEST_F(RunTest, AfterAWinTheBackKeyStillPausesAndResumeShowsTheHudOverThePanel) {
    Play(2);
    manager->LetGo();
    Flags::islevelWin = true;
    Seconds(2.1f);
    ASSERT_TRUE(Panel(2)->activeSelf());
    EXPECT_FALSE(Hud(0)->activeSelf());
    // Resume blanks these texts after a plain pause; with the win panel still open it must leave
    // them as they were, so they are saved to compare.
    const std::string headShot = PanelText(0);
    const std::string score = PanelText(1);
    PressBack();
    EXPECT_TRUE(manager->ispause);
    manager->Resume();
    EXPECT_TRUE(Hud(0)->activeSelf());
    EXPECT_TRUE(Panel(2)->activeSelf());
    EXPECT_EQ(PanelText(0), headShot);
    EXPECT_EQ(PanelText(1), score);
}

TEST_F(RunTest, WinAndFailTogetherStopTheBackKey) {
    Play(2);
    manager->LetGo();
    Flags::islevelWin = Flags::islevelfailed = true;
    // One outcome leaves the key working, as the test above shows; it is the two together that
    // block it.
    PressBack();
    EXPECT_FALSE(manager->ispause);
}

TEST_F(RunTest, TheSoundSettingSwitchesTheRiflesAndTheManager) {
    const struct {
        int sound;
        bool enabledAfter;
    } cases[] = {{1, true}, {0, false}, {7, true}};  // 7: left as placed (on)
    for (const auto& c : cases) {
        Preferences::SetInt("Sound", c.sound);
        AudioSource* rifle = nullptr;
        AudioSource* hidden = nullptr;
        // Level 1 switches on players[0] alone, so Barret is under an active object and Blast
        // under an inactive one. The lambda holds loop locals by reference, which works because
        // the next pass's Play replaces it before loading.
        Play(1, [&](Scene& scene) {
            GameObject* gun = scene.CreateObject("Barret", players[0]->transform());
            gun->SetTag("Gun");
            rifle = gun->AddComponent<AudioSource>();
            GameObject* off = scene.CreateObject("Blast", players[1]->transform());
            off->SetTag("Gun");
            hidden = off->AddComponent<AudioSource>();
        });
        Frames(1);
        ASSERT_EQ(manager->gunads.size(), 1u) << "only active rifles";
        EXPECT_EQ(rifle->enabled(), c.enabledAfter) << "Sound " << c.sound;
        EXPECT_EQ(manager->ads->enabled(), c.enabledAfter) << "Sound " << c.sound;
        // An inactive rifle is not collected, so Sound 0 does not reach it.
        EXPECT_TRUE(hidden->enabled());
    }
}

TEST_F(RunTest, LeavingLoadsTheRightScene) {
    Play(6);
    manager->Restart();
    // The load asked for by Restart takes place in this frame; Build then points manager at the
    // new scene's manager, which the next calls use.
    Frames(1);
    EXPECT_EQ(engine.activeScene().name(), "GamePlay");
    EXPECT_FALSE(Flags::isnext);

    manager->Nextlevel();
    EXPECT_TRUE(Flags::isnext);
    Frames(1);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");

    Play(6);
    EXPECT_FALSE(Flags::isnext);
    manager->MainMenu();
    Frames(1);
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
}

TEST_F(RunTest, ALevelOutsideTheRangesSelectsNothingAndSaysSoOnce) {
    // Below the first range, between the two, and above the second.
    for (int level : {0, 17, 31}) {
        Log::Clear();
        Play(level);
        // LetGo and HidePlayerOnFinish meet the missing slot too, yet the line is logged once for
        // the run.
        manager->LetGo();
        manager->HidePlayerOnFinish();
        for (int slot = 0; slot < kSlots; ++slot) {
            EXPECT_FALSE(players[slot]->activeSelf());
            EXPECT_FALSE(levels[slot]->activeSelf());
        }
        EXPECT_EQ(manager->objective->text, "");
        EXPECT_EQ(Log::CountContaining("selects no level"), 1u) << "level " << level;
    }
}

// Nothing set by the designer: every step that needs a reference says so once and the run goes
// on, so the flags still drive the clock, the time-out and the timed calls.
TEST_F(RunTest, MissingReferencesLogOneLineEachAndTheRunGoesOn) {
    bare = true;
    Flags::islevelWin = true;
    Play(23);
    EXPECT_FALSE(Flags::islevelWin);
    manager->LetGo();
    Seconds(2.5f);
    EXPECT_LT(manager->m_seconds, 59) << "the clock runs";
    // The first pause lasts past its break and the second does not, so steps are repeated; each
    // missing reference listed below must still be named only once.
    manager->Pause();
    Seconds(2.1f);  // the pause's break comes on the panel
    manager->Resume();
    manager->Pause();
    manager->Resume();
    EXPECT_TRUE(Flags::isgamestart);
    EXPECT_EQ(BreakAds(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    Flags::islevelWin = true;
    Seconds(2.1f);
    for (const char* line :
         {"Awake: panel[2] is not set", "Awake: alltext is not set",
          "ShowPlayerOnStart: objective is not set", "ShowPlayerOnStart: player[2] is not set",
          "LetGo: panel[3] is not set", "Update: m_timerLabel is not set",
          "Pause: Advertise is not set", "Pause: panel[0] is not set",
          "Pause: paneltext[0] is not set", "Resume: alltext is not set",
          "WinLevel: panel[2] is not set", "PauseAdBreak: Advertise is not set",
          "Resume: Advertise is not set"}) {
        EXPECT_EQ(Log::CountContaining(line), 1u) << line;
    }
}

}  // namespace

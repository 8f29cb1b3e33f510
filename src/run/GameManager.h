#pragma once

#include <string>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Coroutine.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "game/RunState.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

// How a level run ended; the first flag the level run sees decides it.
enum class RunOutcome { None, Won, Failed };

// Why a level was lost, as the fail panel tells the player. The first cause counts.
enum class FailCause { None, CivilianHit, TargetEscaped, TimeUp };

// Runs one play of one level in the gameplay scene: switches on the chosen level's player and
// level objects, shows the objective, runs the countdown clock of timed levels (21 to 30),
// turns the class-wide win and fail flags into the win or fail panel two seconds later, keeps
// the unlock level and score, pauses and resumes, runs the ad break and leaves for a new run
// or the menu. Exactly one sits in the gameplay scene.
class GameManager : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void ClassFields(engine::FieldVisitor& visitor);
    static void Operations(engine::OperationList<GameManager>& operations);

    // Callbacks
    void Awake() override;
    void Start() override;
    void Update() override;

    // Buttons on the panels and the head-up display.
    void LetGo();
    void Pause();
    void Resume();
    void Restart();
    void Nextlevel();
    void MainMenu();

    // Timed calls, 2 s after a flag is seen (panels) and 0.2 s after a panel opened.
    void WinLevel();
    void FailedLevel();
    void Winadd();
    void Failedadd();
    // The ad break: 2 s of game time, then the service's break ad and time frozen.
    engine::Coroutine AdsClose();
    // The pause's ad break: 2 s of real time on the pause panel (the world stands still), then
    // the service's break ad; the panel stays, and Resume goes on.
    engine::Coroutine PauseAdBreak();

    // Loses the level for `cause`: sets islevelfailed and keeps the first cause given.
    static void Fail(FailCause cause);

    // Level set-up steps, by level slot.
    void Init(float p_startingTime);
    void ShowPlayerOnStart();
    void ShowLevelsOnStart();
    void HidePlayerOnFinish();

    // Designer fields
    std::vector<engine::Ref<engine::GameObject>> hideobject;  // head-up objects hidden by panels
    // [0] pause, [1] fail, [2] win, [3] objective (open when the scene starts).
    std::vector<engine::Ref<engine::GameObject>> panel;
    engine::Ref<engine::GameObject> touchControls;        // on-screen controls, hidden at the end
    std::vector<engine::Ref<engine::GameObject>> player;  // player object per level slot
    std::vector<engine::Ref<engine::GameObject>> Levels;  // level content per level slot
    float m_startingMinutes = 1;                          // clock length of timed levels, minutes
    engine::Ref<engine::Text> m_timerLabel;               // the clock; its object only in 21..30
    // [0] head-shot indicator "1"/"0", [1] total score, [2] reward of the level.
    std::vector<engine::Ref<engine::Text>> paneltext;
    engine::AssetRef<engine::AudioClip> click;  // button click
    std::vector<std::string> objectivemessage;  // objective text per level slot
    engine::Ref<engine::Text> objective;        // where the objective is shown
    engine::Ref<engine::GameObject> alltext;    // shown while paused
    engine::Ref<engine::GameObject> Advertise;  // notice before an ad break
    // Per level slot, for the timed level on it: the clock, seconds (none or 0: m_startingMinutes)
    // and the objective shown instead of objectivemessage (none or empty: objectivemessage).
    std::vector<float> timedseconds;
    std::vector<std::string> timedobjectivemessage;
    engine::Ref<engine::Text> failreason;  // the fail panel's line saying why

    // Runtime state
    bool ispause = false;                  // the pause panel is open
    float m_miliseconds = 0;               // clock part: hundredths of a second shown, 99..0
    float m_seconds = 0;                   // clock part: whole seconds, 59..0
    float m_mins = 0;                      // clock part: whole minutes
    float m_totalmiliseconds = 0;          // time left, hundredths of a second
    int Levelamount = 0;                   // reward of a won level, points; 200 from creation on
    engine::Ref<engine::AudioSource> ads;  // own sound source, found at creation
    std::vector<engine::Ref<engine::GameObject>> gunads;  // objects tagged "Gun", at start
    RunOutcome outcome = RunOutcome::None;                // the first flag seen decides the run
    float timeScaleBeforePause = 1;  // restored by Resume (slow motion stays slow)
    int pauses = 0;                  // pauses so far; a break belongs to one of them

    // Class-wide: the run flags, all cleared when a level run is created. They are kept with the
    // game's shared run state, which the other parts of the game read.
    static inline bool& islevelWin = game::RunFlags::islevelWin;
    static inline bool& islevelfailed = game::RunFlags::islevelfailed;
    static inline bool& isgamestart = game::RunFlags::isgamestart;
    static inline int& HeadShot = game::RunFlags::HeadShot;
    static inline bool& isnext = game::RunFlags::isnext;
    static inline FailCause failcause = FailCause::None;  // cleared with the run flags

private:
    void DecideOutcome();
    float ClockMinutes() const;
    void RunClock();
    void StopClock();
    void WriteClockLabel();
    void LookAtBackKey();
    // Winadd and Failedadd: the player and touch controls go, the notice shows, the ad break runs.
    void EndOfLevel(const char* operation);
    void PlayClick();
    void SetHudShown(bool shown, const char* operation);
    void SetPanelText(size_t index, const std::string& text, const char* operation);
    void SwitchSoundSources();
    void SetLevelCamerasEnabled(bool enabled);
    // The panel at `index`, or null with one line (once per operation).
    engine::GameObject* Panel(size_t index, const char* operation);

    engine::MissingReference missing_{"GameManager"};
};

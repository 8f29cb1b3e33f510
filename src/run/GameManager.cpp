#include "run/GameManager.h"

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/LevelNumbers.h"
#include "game/Options.h"
#include "game/Pause.h"
#include "game/Progress.h"
#include "platform/AdService.h"
#include "platform/TouchInput.h"

using namespace engine;

namespace {

// Button, timed-call and routine names; each is also the operation's registered name.
constexpr const char* kLetGo = "LetGo";
constexpr const char* kPause = "Pause";
constexpr const char* kResume = "Resume";
constexpr const char* kRestart = "Restart";
constexpr const char* kNextlevel = "Nextlevel";
constexpr const char* kMainMenu = "MainMenu";
constexpr const char* kWinLevel = "WinLevel";
constexpr const char* kFailedLevel = "FailedLevel";
constexpr const char* kWinadd = "Winadd";
constexpr const char* kFailedadd = "Failedadd";
constexpr const char* kAdsClose = "AdsClose";
constexpr const char* kPauseAdBreak = "PauseAdBreak";
constexpr const char* kInit = "Init";
constexpr const char* kShowPlayerOnStart = "ShowPlayerOnStart";
constexpr const char* kShowLevelsOnStart = "ShowLevelsOnStart";
constexpr const char* kHidePlayerOnFinish = "HidePlayerOnFinish";
// Callbacks, as they appear in missing-reference lines.
constexpr const char* kAwake = "Awake";
constexpr const char* kStart = "Start";
constexpr const char* kUpdate = "Update";

constexpr const char* kMenuScene = "MainMenu";
constexpr int kMenuBuildIndex = 1;
constexpr const char* kGunTag = "Gun";

// Panels by their place in `panel`.
constexpr size_t kPausePanel = 0;
constexpr size_t kFailPanel = 1;
constexpr size_t kWinPanel = 2;
constexpr size_t kObjectivePanel = 3;
// Panel texts by their place in `paneltext`.
constexpr size_t kHeadShotText = 0;
constexpr size_t kScoreText = 1;
constexpr size_t kRewardText = 2;

constexpr float kFixedStep = 0.02f;       // s, the physics step of a level run
constexpr float kPanelDelay = 2.0f;       // s of game time from a flag to its panel
constexpr float kAfterPanelDelay = 0.2f;  // s from a panel to hiding the player
constexpr float kAdBreakDelay = 2.0f;     // s of game time from the notice to the break ad

// The win panel's head-shot line.
const char* HeadShotText(bool headShot) {
    return headShot ? "Yes" : "No";
}

// The fail panel's line; a failure raised with no cause (a scenario's flag) says nothing more.
const char* FailCauseText(FailCause cause) {
    switch (cause) {
        case FailCause::CivilianHit:
            return "You hit a civilian.";
        case FailCause::TargetEscaped:
            return "The terrorist escaped through the door.";
        case FailCause::TimeUp:
            return "Time is up.";
        case FailCause::None:
            break;
    }
    return "";
}

// Whole clock parts written as plain numbers (they hold whole numbers only).
std::string Whole(float value) {
    return std::to_string(static_cast<long>(value));
}

}  // namespace

void GameManager::Fields(FieldVisitor& visitor) {
    STATE(ispause);
    FIELD(hideobject);
    FIELD(panel);
    FIELD(touchControls);
    FIELD(player);
    FIELD(Levels);
    FIELD(m_startingMinutes);
    FIELD(m_timerLabel);
    STATE(m_miliseconds);
    STATE(m_seconds);
    STATE(m_mins);
    STATE(m_totalmiliseconds);
    STATE(Levelamount);
    FIELD(paneltext);
    FIELD(click);
    STATE(ads);
    STATE(gunads);
    STATE(outcome);
    STATE(timeScaleBeforePause);
    STATE(pauses);
    FIELD(objectivemessage);
    FIELD(objective);
    FIELD(alltext);
    FIELD(Advertise);
    FIELD(timedseconds);
    FIELD(timedobjectivemessage);
    FIELD(failreason);
}

void GameManager::ClassFields(FieldVisitor& visitor) {
    STATE(islevelWin);
    STATE(islevelfailed);
    STATE(isgamestart);
    STATE(HeadShot);
    STATE(isnext);
    STATE(failcause);
}

void GameManager::Operations(OperationList<GameManager>& operations) {
    operations.Add(kLetGo, &GameManager::LetGo);
    operations.Add(kPause, &GameManager::Pause);
    operations.Add(kResume, &GameManager::Resume);
    operations.Add(kRestart, &GameManager::Restart);
    operations.Add(kNextlevel, &GameManager::Nextlevel);
    operations.Add(kMainMenu, &GameManager::MainMenu);
    operations.Add(kWinLevel, &GameManager::WinLevel);
    operations.Add(kFailedLevel, &GameManager::FailedLevel);
    operations.Add(kWinadd, &GameManager::Winadd);
    operations.Add(kFailedadd, &GameManager::Failedadd);
    operations.Add(kAdsClose, &GameManager::AdsClose);
    operations.Add(kPauseAdBreak, &GameManager::PauseAdBreak);
    operations.Add(kInit, &GameManager::Init);
    operations.Add(kShowPlayerOnStart, &GameManager::ShowPlayerOnStart);
    operations.Add(kShowLevelsOnStart, &GameManager::ShowLevelsOnStart);
    operations.Add(kHidePlayerOnFinish, &GameManager::HidePlayerOnFinish);
}

// Creation. The run flags are cleared before anything that needs a designer reference, so a
// scene with a missing panel still never inherits the last run's win or fail.
void GameManager::Awake() {
    Time::SetFixedDeltaTime(kFixedStep);
    Time::SetTimeScale(1);
    if (game::LevelNumbers::IsTimed(game::MenuChoices::LevelSelected)) {
        Init(ClockMinutes());
    }
    isgamestart = false;  // also after Init: the clock waits for LetGo
    isnext = false;
    Levelamount = game::LevelReward;
    HeadShot = 0;
    islevelWin = false;
    islevelfailed = false;
    failcause = FailCause::None;
    ads = GetComponent<AudioSource>();
    if (GameObject* win = Panel(kWinPanel, kAwake)) {
        win->SetActive(false);
    }
    if (GameObject* pausedText = missing_.Require(*this, alltext, kAwake, "alltext")) {
        pausedText->SetActive(false);
    }
    if (game::LevelNumbers::LevelSlot(game::MenuChoices::LevelSelected) < 0) {
        Log::Warning("GameManager: level ", game::MenuChoices::LevelSelected, " selects no level (",
                     game::LevelNumbers::Description, ")");
    }
    ShowPlayerOnStart();
}

void GameManager::Start() {
    gunads.clear();
    for (GameObject* gun : GameObject::FindGameObjectsWithTag(kGunTag)) {
        gunads.emplace_back(gun);
    }
    SwitchSoundSources();
    SetHudShown(false, kStart);  // the objective panel is up: no pause button over it until GO
}

void GameManager::Update() {
    // The clock stops with the outcome: a win in its last seconds is not also a failure.
    if (game::LevelNumbers::IsTimed(game::MenuChoices::LevelSelected) &&
        outcome == RunOutcome::None) {
        RunClock();
        WriteClockLabel();
        if (m_mins <= 0 && m_seconds <= 0 && m_miliseconds <= 0) {
            Fail(FailCause::TimeUp);
        }
    }
    if (!isgamestart && !ispause) {
        return;
    }
    if (!(islevelWin && islevelfailed)) {
        LookAtBackKey();  // also on the pause panel, where it resumes
    }
    if (isgamestart) {
        DecideOutcome();
    }
}

// The first flag seen decides the run and opens its panel 2 s later; a flag raised after it
// opens nothing and pays nothing. A win and a failure seen in the same frame (a hit as the
// terrorist reaches his door) count as the win: the shot came first.
void GameManager::DecideOutcome() {
    if (outcome != RunOutcome::None) {
        return;
    }
    if (islevelWin) {
        outcome = RunOutcome::Won;
        Invoke(kWinLevel, kPanelDelay);
    } else if (islevelfailed) {
        outcome = RunOutcome::Failed;
        Invoke(kFailedLevel, kPanelDelay);
    }
}

void GameManager::LetGo() {
    isgamestart = true;
    if (GameObject* objectivePanel = Panel(kObjectivePanel, kLetGo)) {
        objectivePanel->SetActive(false);
    }
    SetHudShown(true, kLetGo);
    ShowLevelsOnStart();
}

// The world stops at once; the ad break follows on the panel in real time.
void GameManager::Pause() {
    if (ispause) {
        return;
    }
    timeScaleBeforePause = Time::timeScale();
    Time::SetTimeScale(0);
    if (GameObject* notice = missing_.Require(*this, Advertise, kPause, "Advertise")) {
        notice->SetActive(true);
    }
    if (GameObject* pausedText = missing_.Require(*this, alltext, kPause, "alltext")) {
        pausedText->SetActive(true);
    }
    PlayClick();
    isgamestart = false;
    SetHudShown(false, kPause);
    ispause = true;
    if (GameObject* pausePanel = Panel(kPausePanel, kPause)) {
        pausePanel->SetActive(true);
    }
    // After the outcome the labels are the result panel's, and stay.
    if (outcome == RunOutcome::None) {
        SetPanelText(kHeadShotText, HeadShotText(false), kPause);
        SetPanelText(kScoreText, std::to_string(Preferences::GetInt(game::ProgressKeys::Score, 0)),
                     kPause);
    }
    ++pauses;
    StartCoroutine(PauseAdBreak());
}

void GameManager::Resume() {
    if (!ispause) {
        return;
    }
    if (GameObject* notice = missing_.Require(*this, Advertise, kResume, "Advertise")) {
        notice->SetActive(false);
    }
    isgamestart = true;
    Time::SetTimeScale(timeScaleBeforePause);
    if (GameObject* pausedText = missing_.Require(*this, alltext, kResume, "alltext")) {
        pausedText->SetActive(false);
    }
    PlayClick();
    SetHudShown(true, kResume);
    ispause = false;
    if (GameObject* pausePanel = Panel(kPausePanel, kResume)) {
        pausePanel->SetActive(false);
    }
    if (outcome == RunOutcome::None) {
        SetPanelText(kHeadShotText, "", kResume);
        SetPanelText(kScoreText, "", kResume);
    }
}

void GameManager::Restart() {
    PlayClick();
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
}

void GameManager::Nextlevel() {
    isnext = true;
    PlayClick();
    SceneManager::LoadScene(kMenuScene);
}

void GameManager::MainMenu() {
    PlayClick();
    SceneManager::LoadScene(kMenuBuildIndex);
}

void GameManager::WinLevel() {
    PreferenceStore& store = Preferences::Store();
    Log::Info("Inside win panal : ", store.GetInt(game::ProgressKeys::LevelsUnlocked, 0));
    GameObject* winPanel = Panel(kWinPanel, kWinLevel);
    if (!winPanel || winPanel->activeSelf()) {
        return;
    }
    const int unlocked = store.GetInt(game::ProgressKeys::LevelsUnlocked, 0);
    if (game::MenuChoices::LevelSelected == unlocked) {
        Log::Info(unlocked);
        if (unlocked == game::LevelNumbers::LastUntimedLevel) {
            Log::Info("InSide if Playerpref");
        }
        // Pays what Levelamount holds now (200 unless changed since creation), plus the bonus;
        // the panel shows what the score really grew by.
        const int scoreBefore = store.GetInt(game::ProgressKeys::Score, 0);
        game::RecordLevelWin(store, unlocked, HeadShot, Levelamount);
        SetPanelText(kRewardText,
                     std::to_string(store.GetInt(game::ProgressKeys::Score, 0) - scoreBefore),
                     kWinLevel);
    }
    SetPanelText(kHeadShotText, HeadShotText(HeadShot > 0), kWinLevel);
    winPanel->SetActive(true);
    SetHudShown(false, kWinLevel);
    SetPanelText(kScoreText, std::to_string(store.GetInt(game::ProgressKeys::Score, 0)), kWinLevel);
    Invoke(kWinadd, kAfterPanelDelay);
}

void GameManager::FailedLevel() {
    GameObject* failPanel = Panel(kFailPanel, kFailedLevel);
    if (!failPanel || failPanel->activeSelf()) {
        return;
    }
    if (Text* reason = missing_.Require(*this, failreason, kFailedLevel, "failreason")) {
        reason->text = FailCauseText(failcause);
    }
    failPanel->SetActive(true);
    SetHudShown(false, kFailedLevel);
    Invoke(kFailedadd, kAfterPanelDelay);
}

void GameManager::Winadd() {
    EndOfLevel(kWinadd);
}

void GameManager::Failedadd() {
    EndOfLevel(kFailedadd);
}

Coroutine GameManager::AdsClose() {
    co_await Wait(kAdBreakDelay);
    if (GameObject* notice = missing_.Require(*this, Advertise, kAdsClose, "Advertise")) {
        notice->SetActive(false);
    }
    platform::AdService::Instance().GameplayBreakAd();
    Time::SetTimeScale(0);
}

// A pause left before its break comes has none: no break ad after the panel is gone.
Coroutine GameManager::PauseAdBreak() {
    const int pause = pauses;
    co_await WaitRealtime(kAdBreakDelay);
    if (!ispause || pause != pauses) {
        co_return;
    }
    if (GameObject* notice = missing_.Require(*this, Advertise, kPauseAdBreak, "Advertise")) {
        notice->SetActive(false);
    }
    platform::AdService::Instance().GameplayBreakAd();
}

void GameManager::Fail(FailCause cause) {
    islevelfailed = true;
    if (failcause == FailCause::None) {
        failcause = cause;
    }
}

// A clock of part minutes starts at its whole minutes and the seconds left over.
void GameManager::Init(float p_startingTime) {
    m_mins = std::floor(p_startingTime);
    m_seconds = std::round((p_startingTime - m_mins) * 60);
    m_totalmiliseconds = p_startingTime * 60 * 100;
    isgamestart = true;
}

float GameManager::ClockMinutes() const {
    const int slot = game::LevelNumbers::LevelSlot(game::MenuChoices::LevelSelected);
    if (slot >= 0 && static_cast<size_t>(slot) < timedseconds.size() && timedseconds[slot] > 0) {
        return timedseconds[slot] / 60;
    }
    return m_startingMinutes;
}

void GameManager::ShowPlayerOnStart() {
    int slot = game::LevelNumbers::LevelSlot(game::MenuChoices::LevelSelected);
    if (slot < 0) {
        return;
    }
    if (Text* text = missing_.Require(*this, objective, kShowPlayerOnStart, "objective")) {
        const bool timed = game::LevelNumbers::IsTimed(game::MenuChoices::LevelSelected);
        if (timed && static_cast<size_t>(slot) < timedobjectivemessage.size() &&
            !timedobjectivemessage[slot].empty()) {
            text->text = timedobjectivemessage[slot];
        } else if (static_cast<size_t>(slot) < objectivemessage.size()) {
            text->text = objectivemessage[slot];
        } else {
            missing_.Report(*this, kShowPlayerOnStart,
                            "objectivemessage[" + std::to_string(slot) + "]");
        }
    }
    if (GameObject* levelPlayer =
            missing_.Element(*this, player, slot, kShowPlayerOnStart, "player")) {
        levelPlayer->SetActive(true);
    }
}

void GameManager::ShowLevelsOnStart() {
    int slot = game::LevelNumbers::LevelSlot(game::MenuChoices::LevelSelected);
    if (slot < 0) {
        return;
    }
    if (Text* label = missing_.Require(*this, m_timerLabel, kShowLevelsOnStart, "m_timerLabel")) {
        label->gameObject()->SetActive(
            game::LevelNumbers::IsTimed(game::MenuChoices::LevelSelected));
    }
    if (GameObject* level = missing_.Element(*this, Levels, slot, kShowLevelsOnStart, "Levels")) {
        level->SetActive(true);
        SetLevelCamerasEnabled(false);  // the post's view covers the whole screen
    }
}

void GameManager::HidePlayerOnFinish() {
    int slot = game::LevelNumbers::LevelSlot(game::MenuChoices::LevelSelected);
    if (slot < 0) {
        return;
    }
    if (GameObject* levelPlayer =
            missing_.Element(*this, player, slot, kHidePlayerOnFinish, "player")) {
        levelPlayer->SetActive(false);
    }
    SetLevelCamerasEnabled(true);
}

// The level's own cameras (its overview) show the street behind the panels once the post is
// put away; while the post is live its view paints the whole screen over them, so they are off
// rather than drawing the town for nothing.
void GameManager::SetLevelCamerasEnabled(bool enabled) {
    const int slot = game::LevelNumbers::LevelSlot(game::MenuChoices::LevelSelected);
    if (slot < 0 || static_cast<size_t>(slot) >= Levels.size() || !Levels[slot]) {
        return;
    }
    for (Camera* camera : Levels[slot]->GetComponentsInChildren<Camera>(true)) {
        camera->SetEnabled(enabled);
    }
}

// One frame of the countdown. The clock stops at 0:0:00: with no minutes and seconds left a
// rollover would show -1:59, so the parts are zeroed instead.
void GameManager::RunClock() {
    const float deltaTime = Time::deltaTime();
    if (isgamestart && m_totalmiliseconds >= 0) {
        if (m_miliseconds <= 0) {
            if (m_seconds <= 0 && m_mins <= 0) {
                StopClock();
                return;
            }
            if (m_seconds <= 0) {
                m_mins -= 1;
                m_seconds = 59;
            } else {
                m_seconds -= 1;
            }
            m_miliseconds = 99;
        }
        m_miliseconds -= 100 * deltaTime;
        m_totalmiliseconds -= 100 * deltaTime;
    } else if (m_totalmiliseconds <= 0) {
        StopClock();
    }
}

void GameManager::StopClock() {
    m_miliseconds = 0;
    m_seconds = 0;
    m_mins = 0;
}

// "m:ss.hh", the seconds and hundredths padded to two places, as a stopwatch reads; the last
// frame of a second may take the hundredths just below 0, which shows as 00.
void GameManager::WriteClockLabel() {
    Text* label = missing_.Require(*this, m_timerLabel, kUpdate, "m_timerLabel");
    if (!label) {
        return;
    }
    const auto twoDigits = [](int value) {
        return (value < 10 ? "0" : "") + std::to_string(value);
    };
    label->text = Whole(m_mins) + ":" + twoDigits(static_cast<int>(m_seconds)) + "." +
                  twoDigits(std::max(0, static_cast<int>(m_miliseconds)));
}

void GameManager::LookAtBackKey() {
    if (game::OptionsScreenOpen()) {
        return;  // Escape belongs to the OPTIONS screen over the pause panel
    }
    const bool backDown = Input::GetKeyDown(KeyCode::Escape) || game::PadPauseDown() ||
                          (ispause && game::PadBackDown());
    if (game::PadLost() && !ispause) {
        Pause();
    } else if (backDown && !ispause) {
        Log::Info("Inside Btn Input");
        Pause();
    } else if (backDown && ispause) {
        Resume();
    } else if (platform::TouchInput::GetKeyDown(KeyCode::Escape) && !ispause) {
        Log::Info("Inside touch back key");
        Pause();
    }
}

void GameManager::EndOfLevel(const char* operation) {
    HidePlayerOnFinish();
    if (GameObject* controls = missing_.Require(*this, touchControls, operation, "touchControls")) {
        controls->SetActive(false);
    }
    if (GameObject* notice = missing_.Require(*this, Advertise, operation, "Advertise")) {
        notice->SetActive(true);
    }
    StartCoroutine(AdsClose());
}

// The button click; without a clip or a sound source there is nothing to hear.
void GameManager::PlayClick() {
    if (ads && click) {
        ads->PlayOneShot(click.shared());
    }
}

void GameManager::SetHudShown(bool shown, const char* operation) {
    for (size_t i = 0; i < hideobject.size(); ++i) {
        if (GameObject* hud =
                missing_.Element(*this, hideobject, static_cast<int>(i), operation, "hideobject")) {
            hud->SetActive(shown);
        }
    }
}

void GameManager::SetPanelText(size_t index, const std::string& text, const char* operation) {
    if (Text* target =
            missing_.Element(*this, paneltext, static_cast<int>(index), operation, "paneltext")) {
        target->text = text;
    }
}

// "Sound" 1 switches the rifles' and the manager's sound sources on, 0 off; any other value
// leaves them as they are.
void GameManager::SwitchSoundSources() {
    const int sound = Preferences::GetInt(game::ProgressKeys::Sound, 0);
    if (sound != 0 && sound != 1) {
        return;
    }
    for (size_t i = 0; i < gunads.size(); ++i) {
        GameObject* gun = gunads[i].get();
        AudioSource* source = gun ? gun->GetComponent<AudioSource>() : nullptr;
        if (!source) {
            missing_.Report(*this, kStart, "the sound source of gunads[" + std::to_string(i) + "]");
            continue;
        }
        source->SetEnabled(sound == 1);
    }
    if (ads) {
        ads->SetEnabled(sound == 1);
    }
}

GameObject* GameManager::Panel(size_t index, const char* operation) {
    return missing_.Element(*this, panel, index, operation, "panel");
}

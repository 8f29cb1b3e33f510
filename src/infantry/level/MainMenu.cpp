#include "infantry/level/MainMenu.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "infantry/level/BestTimes.h"
#include "platform/TouchInput.h"

using namespace engine;

namespace {

// Button and runner names; each is also the operation's registered name.
constexpr const char* kLetGo = "LetGo";
constexpr const char* kPause = "Pause";
constexpr const char* kResume = "Resume";
constexpr const char* kRestart = "Restart";
constexpr const char* kShowControls = "ShowControls";
constexpr const char* kHideControls = "HideControls";
constexpr const char* kBackToMenu = "BackToMenu";
// Callbacks, as they appear in missing-reference lines.
constexpr const char* kAwake = "Awake";
constexpr const char* kUpdate = "Update";

constexpr const char* kEnablerTag = "EnableHelper";
constexpr int kMenuBuildIndex = 1;

// "m:ss.s", tenths rounded down so the clock never shows a time not yet reached.
std::string ClockText(float seconds) {
    const int tenths = static_cast<int>(std::floor(seconds * 10));
    const int minutes = tenths / 600;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%d", minutes, tenths / 10 % 60, tenths % 10);
    return text;
}

}  // namespace

void MainMenu::Fields(FieldVisitor& visitor) {
    FIELD(objectivePanel);
    FIELD(pausePanel);
    FIELD(controlsPanel);
    FIELD(finishPanel);
    FIELD(clockText);
    FIELD(controlsText);
    FIELD(finishTimeText);
    FIELD(bestTimeText);
    FIELD(hudObjects);
    FIELD(enablerObject);
    STATE(finishedGame);
    STATE(isgamestart);
    STATE(ispause);
    STATE(playTime);
    STATE(bestTime);
    STATE(newBest);
}

void MainMenu::Operations(OperationList<MainMenu>& operations) {
    operations.Add(kLetGo, &MainMenu::LetGo);
    operations.Add(kPause, &MainMenu::Pause);
    operations.Add(kResume, &MainMenu::Resume);
    operations.Add(kRestart, &MainMenu::Restart);
    operations.Add(kShowControls, &MainMenu::ShowControls);
    operations.Add(kHideControls, &MainMenu::HideControls);
    operations.Add(kBackToMenu, &MainMenu::BackToMenu);
}

// The level opens on the objective panel, the soldier frozen until GO.
void MainMenu::Awake() {
    if (!enablerObject) {
        enablerObject.Reset(GameObject::FindWithTag(kEnablerTag));
    }
    bestTime = BestTimes::Current().Best(SceneManager::GetActiveScene().name()).value_or(0);
    SetText(controlsText, kControls, "controlsText", kAwake);
    SetText(clockText, ClockText(0), "clockText", kAwake);
    OpenPanel(objectivePanel, "objectivePanel", kAwake);
}

void MainMenu::Update() {
    if (finishedGame && isgamestart && !finishShown_) {
        Finish();
    }
    if (isgamestart && !finishedGame && !ispause) {
        playTime += Time::deltaTime();
        SetText(clockText, ClockText(playTime), "clockText", kUpdate);
    }
    FreezeTimeAfterStep();
    LookAtBackKey();
}

// Leaving the scene by any road never leaves the game frozen.
void MainMenu::OnDestroy() {
    ReleaseTime();
}

void MainMenu::LetGo() {
    ClosePanel(objectivePanel, "objectivePanel", kLetGo);
    isgamestart = true;
    Unfreeze(kLetGo);
}

void MainMenu::Pause() {
    ispause = true;
    OpenPanel(pausePanel, "pausePanel", kPause);
}

void MainMenu::Resume() {
    ClosePanel(pausePanel, "pausePanel", kResume);
    ClosePanel(controlsPanel, "controlsPanel", kResume);
    ClosePanel(finishPanel, "finishPanel", kResume);
    ispause = false;
    Unfreeze(kResume);
}

void MainMenu::Restart() {
    ReleaseTime();
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
}

void MainMenu::ShowControls() {
    ClosePanel(pausePanel, "pausePanel", kShowControls);
    OpenPanel(controlsPanel, "controlsPanel", kShowControls);
}

void MainMenu::HideControls() {
    ClosePanel(controlsPanel, "controlsPanel", kHideControls);
    OpenPanel(pausePanel, "pausePanel", kHideControls);
}

void MainMenu::BackToMenu() {
    ReleaseTime();
    SceneManager::LoadScene(kMenuBuildIndex);
}

// The clock stops at the finish; the time counts when it beats the level's best.
void MainMenu::Finish() {
    finishShown_ = true;
    BestTimes& times = BestTimes::Current();
    const std::string& level = SceneManager::GetActiveScene().name();
    newBest = times.Record(level, playTime);
    bestTime = times.Best(level).value_or(0);
    SetText(finishTimeText, ClockText(playTime), "finishTimeText", kUpdate);
    const std::string best = bestTime > 0 ? ClockText(bestTime) : "-";
    SetText(bestTimeText, (newBest ? "NEW " : "") + best, "bestTimeText", kUpdate);
    OpenPanel(finishPanel, "finishPanel", kUpdate);
}

void MainMenu::OpenPanel(Ref<GameObject>& panel, const char* field, const char* operation) {
    if (GameObject* shown = missing_.Require(*this, panel, operation, field)) {
        shown->SetActive(true);
    }
    Freeze(operation);
}

void MainMenu::ClosePanel(Ref<GameObject>& panel, const char* field, const char* operation) {
    if (GameObject* shown = missing_.Require(*this, panel, operation, field)) {
        shown->SetActive(false);
    }
}

void MainMenu::Freeze(const char* operation) {
    SetSoldierFree(false, operation);
    if (!freezePending_ && !froze_) {
        freezePending_ = true;
        freezeFrom_ = Time::fixedTime();
    }
}

void MainMenu::Unfreeze(const char* operation) {
    SetSoldierFree(true, operation);
    ReleaseTime();
}

void MainMenu::SetSoldierFree(bool free, const char* operation) {
    if (GameObject* enabler = missing_.Require(*this, enablerObject, operation, "enablerObject")) {
        enabler->SetActive(free);
    }
    for (size_t i = 0; i < hudObjects.size(); ++i) {
        if (GameObject* hud = missing_.Element(*this, hudObjects, i, operation, "hudObjects")) {
            hud->SetActive(free);
        }
    }
}

// EnableHelper acts in the physics step, so time stops only after one has run with the
// enabler off: the soldier is already out of control when everything stands still.
void MainMenu::FreezeTimeAfterStep() {
    if (freezePending_ && Time::fixedTime() > freezeFrom_) {
        freezePending_ = false;
        froze_ = true;
        Time::SetTimeScale(0);
    }
}

void MainMenu::LookAtBackKey() {
    if (!platform::TouchInput::GetKeyDown(KeyCode::Escape)) {
        return;
    }
    if (controlsPanel && controlsPanel->activeSelf()) {
        HideControls();
    } else if (ispause) {
        Resume();
    } else if (isgamestart && !(finishPanel && finishPanel->activeSelf())) {
        Pause();
    }
}

void MainMenu::SetText(Ref<Text>& text, const std::string& value, const char* field,
                       const char* operation) {
    if (Text* shown = missing_.Require(*this, text, operation, field)) {
        shown->text = value;
    }
}

void MainMenu::ReleaseTime() {
    freezePending_ = false;
    if (froze_) {
        froze_ = false;
        Time::SetTimeScale(1);
    }
}

/*
 * Runs a level from its objective panel to its finish panel. Buttons and the back key open and
 * close panels; OpenPanel also freezes the game, while only LetGo and Resume unfreeze it for
 * further play. Update counts rounds and hits, tests for the finish, advances the clock, completes
 * a pending freeze and then reads the back key. The flags isgamestart, ispause and finishShown_
 * decide which of these steps apply. Time is stopped in two stages, and ReleaseTime undoes either
 * one, so every way out of a freeze goes through it.
 */
#include "infantry/level/MainMenu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/Options.h"
#include "game/Pause.h"
#include "infantry/level/BestTimes.h"
#include "infantry/level/ShootingTarget.h"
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
    // Working in whole tenths keeps the parts consistent: 83.47 s gives 834 tenths, so 1 minute,
    // 23 seconds and 4 tenths, shown as "1:23.4".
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
    FIELD(targetsText);
    FIELD(accuracyText);
    FIELD(hudObjects);
    FIELD(enablerObject);
    STATE(finishedGame);
    STATE(isgamestart);
    STATE(ispause);
    STATE(playTime);
    STATE(bestTime);
    STATE(newBest);
    STATE(targetsLeft);
    STATE(shotsFired);
    STATE(shotsOnTarget);
    STATE(accuracy);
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
    SetText(controlsText, ControlsText(), "controlsText", kAwake);
    SetText(clockText, ClockText(0), "clockText", kAwake);
    OpenPanel(objectivePanel, "objectivePanel", kAwake);
    Scene& scene = SceneManager::GetActiveScene();
    for (ShootingTarget* target : scene.FindObjectsOfType<ShootingTarget>(true)) {
        // The watch starts at health 0, which CountTargets takes as not seen yet; its first pass
        // therefore records the real health without counting a hit.
        targets_.push_back({Ref<ShootingTarget>(target), 0});
    }
    for (Behaviour* behaviour : scene.FindObjectsOfType<Behaviour>(true)) {
        if (dynamic_cast<game::WeaponRack*>(behaviour)) {
            weapons_ = dynamic_cast<game::WeaponStatus::Source*>(behaviour);
            weaponsOwner_.Reset(behaviour);
            break;
        }
    }
}

void MainMenu::Update() {
    if (isgamestart && !finishShown_) {
        // Shots are counted before targets because CountTargets works out the accuracy from
        // shotsFired, and both come before Finish, which shows that accuracy.
        CountShots();
        CountTargets();
        if (finishedGame && targetsLeft == 0) {
            Finish();
        }
    }
    // The flag is tested again because Finish may just have set it. The finishing frame is then
    // not added, and the clock text stays equal to the recorded time.
    if (isgamestart && !finishShown_ && !ispause) {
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

// All three panels are closed, whichever was up. After the finish, finishShown_ stays set, so play
// goes on with the clock and the counts stopped and the finish panel does not open again.
void MainMenu::Resume() {
    ClosePanel(pausePanel, "pausePanel", kResume);
    ClosePanel(controlsPanel, "controlsPanel", kResume);
    ClosePanel(finishPanel, "finishPanel", kResume);
    ispause = false;
    Unfreeze(kResume);
}

void MainMenu::Restart() {
    // The time scale is restored before the load. The later call from OnDestroy then finds its
    // flags cleared and changes nothing.
    ReleaseTime();
    SceneManager::LoadScene(SceneManager::GetActiveScene().name());
}

std::string MainMenu::ControlsText() {
    using game::Action;
    const auto key = [](Action action) { return game::KeyCaption(game::KeyFor(action)); };
    const std::array walk{Action::Forward, Action::Left, Action::Back, Action::Right};
    // The arrows are mentioned only while all four walking keys are at their defaults; rebinding
    // one of them drops the words.
    const bool walkOnDefaults = std::all_of(walk.begin(), walk.end(), [](Action action) {
        return game::KeyFor(action) == game::InfoOf(action).defaultKey;
    });
    return key(Action::Forward) + " " + key(Action::Left) + " " + key(Action::Back) + " " +
           key(Action::Right) + (walkOnDefaults ? " or arrows" : "") + " - walk\n" +
           key(Action::Run) + " - run\n" + key(Action::Jump) + " - jump\n" + key(Action::Crouch) +
           " - crouch\n" + key(Action::Prone) + " - prone\n" + key(Action::Fire) + " - fire\n" +
           key(Action::Aim) + " - aim\n" + key(Action::Reload) + " - reload\n" +
           key(Action::PreviousWeapon) + " " + key(Action::NextWeapon) +
           " or wheel - switch weapon\n" + key(Action::Flashlight) + " - flashlight\n" +
           key(Action::View) + " - third-person view\n" + key(Action::Use) +
           " - use, pick up\nESCAPE - pause";
}

// The list is written afresh each time: the player may have bound other keys in OPTIONS.
void MainMenu::ShowControls() {
    SetText(controlsText, ControlsText(), "controlsText", kShowControls);
    // ispause stays true while the controls are up, so the clock stays stopped and LookAtBackKey
    // can still tell that a pause is under way.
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
    // Record has to come before Best, so that bestTime already includes this run when it is the
    // fastest.
    newBest = times.Record(level, playTime);
    bestTime = times.Best(level).value_or(0);
    SetText(finishTimeText, ClockText(playTime), "finishTimeText", kUpdate);
    const std::string best = bestTime > 0 ? ClockText(bestTime) : "-";
    SetText(bestTimeText, (newBest ? "NEW " : "") + best, "bestTimeText", kUpdate);
    if (accuracyText) {  // optional: a level without the row shows no accuracy
        // Rounded to the nearest percent: 2 hits from 3 rounds give 0.667, shown as "67%".
        accuracyText->text = std::to_string(static_cast<int>(std::lround(accuracy * 100))) + "%";
    }
    OpenPanel(finishPanel, "finishPanel", kUpdate);
}

// A target whose health dropped since the last frame was struck by one round (or one blast).
void MainMenu::CountTargets() {
    int left = 0;
    for (TargetWatch& watch : targets_) {
        // A target that no longer exists is skipped, so it does not count as left and cannot hold
        // up the finish.
        if (!watch.target) {
            continue;
        }
        // A fall from 100 to 70 is one hit, however many rounds caused it within the frame. A rise
        // in health is not a hit, and neither is a change from 0.
        if (watch.health > 0 && watch.target->health < watch.health) {
            ++shotsOnTarget;
        }
        watch.health = watch.target->health;
        left += watch.target->downed ? 0 : 1;
    }
    targetsLeft = left;
    // Hits are added per target, so one round that hurts two targets gives 2 / 1; the ratio is
    // held at 1. With no rounds fired it is 0, which avoids dividing by zero.
    accuracy = shotsFired > 0 ? std::min(1.0f, static_cast<float>(shotsOnTarget) / shotsFired) : 0;
    if (targetsText) {  // optional: a level without targets shows no count
        targetsText->text = "TARGETS LEFT " + std::to_string(targetsLeft);
    }
}

// Rounds leave the clip (or the launcher) of the weapon in hand; reloads and pick-ups only
// ever add to it.
void MainMenu::CountShots() {
    // weapons_ is a plain pointer into the object weaponsOwner_ refers to, so the reference must
    // be tested before the pointer is used.
    const game::WeaponStatus* status = weaponsOwner_ ? weapons_->CurrentWeaponStatus() : nullptr;
    if (!status) {
        // Forgetting the name makes the next weapon seen a fresh start, so rounds that changed in
        // between are not taken for shots.
        lastWeapon_.clear();
        return;
    }
    const int rounds = status->roundsInClip + status->grenades;
    // Only a drop on the same weapon counts: 30 to 27 adds 3 shots. Switching from a weapon with
    // 30 rounds to another with 8 just records the 8.
    if (status->name == lastWeapon_ && rounds < lastRounds_) {
        shotsFired += lastRounds_ - rounds;
    }
    lastWeapon_ = status->name;
    lastRounds_ = rounds;
}

void MainMenu::OpenPanel(Ref<GameObject>& panel, const char* field, const char* operation) {
    if (GameObject* shown = missing_.Require(*this, panel, operation, field)) {
        shown->SetActive(true);
    }
    // Freezing does not depend on the panel reference being set.
    Freeze(operation);
}

// Only hides the panel and leaves the freeze alone, so ShowControls and HideControls can swap
// panels without the game running in between.
void MainMenu::ClosePanel(Ref<GameObject>& panel, const char* field, const char* operation) {
    if (GameObject* shown = missing_.Require(*this, panel, operation, field)) {
        shown->SetActive(false);
    }
}

void MainMenu::Freeze(const char* operation) {
    SetSoldierFree(false, operation);
    // A second panel opened during a freeze must not start another one: the first freezeFrom_
    // stands, and froze_ already covers a stopped clock.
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
    // The test is strict because a step has run only when the fixed time has moved on, for example
    // from 5.00 to 5.02. If ReleaseTime comes first, the pending flag is cleared and time is not
    // stopped.
    if (freezePending_ && Time::fixedTime() > freezeFrom_) {
        freezePending_ = false;
        froze_ = true;
        Time::SetTimeScale(0);
    }
}

void MainMenu::LookAtBackKey() {
    if (game::OptionsScreenOpen()) {
        return;  // Escape and the pad's back belong to the OPTIONS screen over the menu
    }
    // Losing the pad pauses a level in play. Returning at once keeps a back press in the same
    // frame from closing the pause again.
    if (game::PadLost() && isgamestart && !ispause && !(finishPanel && finishPanel->activeSelf())) {
        Pause();
        return;
    }
    // The pad's back button counts only while the pause or controls panel is up, so during play it
    // does not open the pause; Escape and the pad's pause button do.
    const bool inPanel = ispause || (controlsPanel && controlsPanel->activeSelf());
    if (!platform::TouchInput::GetKeyDown(KeyCode::Escape) && !game::PadPauseDown() &&
        !(inPanel && game::PadBackDown())) {
        return;
    }
    // The controls panel is tested first because ispause is true there as well; in the other
    // order, back would resume play instead of returning to the pause panel. On the objective and
    // finish panels no branch applies, so those wait for their buttons.
    if (controlsPanel && controlsPanel->activeSelf()) {
        HideControls();
    } else if (ispause) {
        Resume();
    } else if (isgamestart && !(finishPanel && finishPanel->activeSelf())) {
        Pause();
    }
}

// Meant for texts a level must have, since an unset reference goes through missing_; the optional
// rows are tested directly where they are written.
void MainMenu::SetText(Ref<Text>& text, const std::string& value, const char* field,
                       const char* operation) {
    if (Text* shown = missing_.Require(*this, text, operation, field)) {
        shown->text = value;
    }
}

void MainMenu::ReleaseTime() {
    freezePending_ = false;
    // The scale goes back to 1 only if this menu set it to 0, so a call without a completed freeze
    // leaves a scale set elsewhere alone.
    if (froze_) {
        froze_ = false;
        Time::SetTimeScale(1);
    }
}

#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"

#include "game/WeaponStatus.h"

namespace engine {
class Text;
}  // namespace engine

class ShootingTarget;

// The in-game menu of an infantry level: the objective panel that is up when the level starts
// (its GO button calls LetGo), the running clock, the pause panel that Escape opens (resume,
// restart, controls help, main menu), the controls panel listing every key, and the finish
// panel with the time taken, the best time and the accuracy. The objective: down every
// practice target and dummy, and reach the armory (its trigger sets finishedGame); the finish
// panel opens once both are done, in either order. The best time of each level is kept by
// BestTimes. Accuracy is the share of rounds fired (a shotgun shell, a grenade, one round of
// the machine gun) that struck a target; a blast or a shell striking several counts once.
//
// While any panel is up the soldier stands frozen: the object tagged "EnableHelper" is
// switched off, so EnableHelper takes away control, weapons and look in the next physics
// step; once that step has run the time scale goes to 0, which stops the soldier's motor,
// clips, clock and timed calls as a pause does. Closing the panels restores both. The menu
// sits on the level's canvas object; the scene gives it the panels (switched off except the
// objective panel), their texts and the head-up objects hidden while a panel is up.
class MainMenu final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<MainMenu>& operations);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Buttons on the panels (and the head-up pause button).
    void LetGo();
    void Pause();
    void Resume();  // closes the pause, controls or finish panel and plays on
    void Restart();
    void ShowControls();
    void HideControls();  // back to the pause panel
    void BackToMenu();

    // Designer fields
    engine::Ref<engine::GameObject> objectivePanel;  // up at the start; GO calls LetGo
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::GameObject> controlsPanel;
    engine::Ref<engine::GameObject> finishPanel;
    engine::Ref<engine::Text> clockText;                      // the running clock, "m:ss.s"
    engine::Ref<engine::Text> controlsText;                   // filled with the list of keys
    engine::Ref<engine::Text> finishTimeText;                 // the time taken
    engine::Ref<engine::Text> bestTimeText;                   // the best time
    engine::Ref<engine::Text> targetsText;                    // targets still up, while playing
    engine::Ref<engine::Text> accuracyText;                   // the accuracy, on the finish
    std::vector<engine::Ref<engine::GameObject>> hudObjects;  // hidden while a panel is up
    // The object tagged "EnableHelper"; unset: the first object so tagged at creation.
    engine::Ref<engine::GameObject> enablerObject;

    // Runtime state
    bool finishedGame = false;  // the objective is done (set by TriggerActivate)
    bool isgamestart = false;   // the level is under way: from GO on
    bool ispause = false;       // the pause or controls panel is up
    float playTime = 0;         // s of game time from GO to the finish, panels excluded
    float bestTime = 0;         // s, the level's best finish; 0 with none yet
    bool newBest = false;       // the last finish beat the best time
    int targetsLeft = 0;        // targets of the level still up
    int shotsFired = 0;         // rounds fired from GO on
    int shotsOnTarget = 0;      // rounds fired that struck a target
    float accuracy = 0;         // shotsOnTarget / shotsFired, 0..1

    // The soldier's keys as the player bound them, as the controls panel lists them.
    static std::string ControlsText();

private:
    struct TargetWatch {
        engine::Ref<ShootingTarget> target;
        float health = 0;
    };

    void Finish();
    void CountTargets();
    void CountShots();
    void OpenPanel(engine::Ref<engine::GameObject>& panel, const char* field,
                   const char* operation);
    void ClosePanel(engine::Ref<engine::GameObject>& panel, const char* field,
                    const char* operation);
    void Freeze(const char* operation);
    void Unfreeze(const char* operation);
    void SetSoldierFree(bool free, const char* operation);
    void FreezeTimeAfterStep();
    void LookAtBackKey();
    void SetText(engine::Ref<engine::Text>& text, const std::string& value, const char* field,
                 const char* operation);
    void ReleaseTime();

    bool finishShown_ = false;    // the finish panel has opened once
    bool freezePending_ = false;  // time stops once a physics step has run after this
    float freezeFrom_ = 0;        // fixed time when the panel went up, s
    bool froze_ = false;          // this menu set the time scale to 0
    std::vector<TargetWatch> targets_;
    const game::WeaponStatus::Source* weapons_ = nullptr;  // the soldier's weapon holder
    engine::Ref<engine::Behaviour> weaponsOwner_;          // keeps weapons_ valid
    std::string lastWeapon_;
    int lastRounds_ = 0;
    engine::MissingReference missing_{"MainMenu"};
};

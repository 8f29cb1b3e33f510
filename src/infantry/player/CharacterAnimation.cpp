/*
 * Picks one body clip per frame from the soldier's stance, movement and held keys, and names a
 * matching hands pose. LateUpdate sets the stance in action, ChooseClip maps it to a clip, Play
 * cross-fades to it, and HandsChoice follows. The order matters because both ChooseClip and
 * HandsChoice read action. A choice passes along as a pointer into Animations plus its field name,
 * so a null pointer (keep the current clip) stays distinct from a clip that was never set
 * (reported).
 */
#include "infantry/player/CharacterAnimation.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "game/ActionInput.h"
#include "game/PlayerCommand.h"
#include "infantry/player/FPScontroller.h"
#include "infantry/weapons/WeaponManager.h"
#include "infantry/weapons/WeaponScript.h"

using namespace engine;

namespace {

constexpr float kFade = 0.2f;  // s of cross-fade to every chosen clip
constexpr const char* kNoHands = "Null";
constexpr const char* kStart = "Start";
constexpr const char* kLateUpdate = "LateUpdate";
// Share of a walking axis past which the frame's move command counts as that key held, so
// the arrow keys, the on-screen stick and a gamepad pick the clips as W, A, S and D do.
constexpr float kMoveThreshold = 0.1f;

// The movement keys held this frame, by the keyboard or by the move command.
struct HeldKeys {
    bool forward, left, back, right;

    static HeldKeys Now() {
        const engine::Vector2 move = game::PlayerCommand::Current().move;
        using game::Action;
        // Keys and the move command are merged per direction, so a move of (0.05, 0.8) counts as
        // forward only. Opposite directions can both be true when two keys are held; Heading
        // settles such conflicts.
        return {game::ActionHeld(Action::Forward) || move.y > kMoveThreshold,
                game::ActionHeld(Action::Left) || move.x < -kMoveThreshold,
                game::ActionHeld(Action::Back) || move.y < -kMoveThreshold,
                game::ActionHeld(Action::Right) || move.x > kMoveThreshold};
    }
};

// Matches by address: the very same weapon component has to be in the group, not merely one of the
// same kind. HandsChoice turns a null weapon away before it gets here.
bool Contains(const std::vector<Ref<WeaponScript>>& group, const WeaponScript* weapon) {
    return std::any_of(group.begin(), group.end(), [weapon](const Ref<WeaponScript>& member) {
        return member.get() == weapon;
    });
}

}  // namespace

void animations::Fields(FieldVisitor& visitor) {
    FIELD(jumpPose);
    FIELD(stayIdle);
    FIELD(crouchIdle);
    FIELD(proneIdle);
    FIELD(walkFront);
    FIELD(walkBack);
    FIELD(walkLeft);
    FIELD(walkRight);
    FIELD(runFront);
    FIELD(crouchFront);
    FIELD(crouchLeft);
    FIELD(crouchRight);
    FIELD(crouchBack);
    FIELD(proneFront);
    FIELD(proneLeft);
    FIELD(proneRight);
    FIELD(proneBack);
    FIELD(pistolIdle);
    FIELD(knifeIdle);
    FIELD(gunIdle);
}

void CharacterAnimation::Fields(FieldVisitor& visitor) {
    STATE(animationSyncHelper);
    STATE(animationForHands);
    STATE(activeWeapon);
    STATE(animationType);
    FIELD(weaponManager);
    STATE(action);
    FIELD(Animations);
    FIELD(twoHandedWeapons);
    FIELD(pistols);
    FIELD(knivesNades);
    STATE(fpsController);
}

// The stance and movement clips loop; the jump pose and the hands clips keep their own mode.
void CharacterAnimation::Start() {
    GameObject* root = transform()->root()->gameObject();
    fpsController.Reset(root->GetComponent<FPScontroller>());
    if (Animation* player = GetComponent<Animation>()) {
        const animations& a = Animations;
        for (const AssetRef<AnimationClip>* looped :
             {&a.stayIdle, &a.crouchIdle, &a.proneIdle, &a.walkFront, &a.walkBack, &a.walkLeft,
              &a.walkRight, &a.runFront, &a.crouchFront, &a.crouchLeft, &a.crouchRight,
              &a.crouchBack, &a.proneFront, &a.proneLeft, &a.proneRight, &a.proneBack}) {
            // A clip that is unset, or that the player has no state for, is passed over here
            // without a report; Play reports an unset one when it is chosen.
            AnimationState* state = *looped ? player->State((*looped)->name) : nullptr;
            if (state) {
                state->wrapMode = WrapMode::Loop;
            }
        }
    } else {
        missing_.Report(*this, kStart, "the clip player on its own object");
    }
    // A manager set by the designer wins; the search below the root also covers switched-off
    // objects.
    if (!weaponManager) {
        weaponManager.Reset(root->GetComponentInChildren<WeaponManager>(true));
    }
    // Names a hands pose already at start, ahead of the first LateUpdate.
    if (weaponManager) {
        HandsChoice(SelectedWeapon());
    }
}

void CharacterAnimation::LateUpdate() {
    FPScontroller* soldier = missing_.Require(*this, fpsController, kLateUpdate, "fpsController");
    Animation* player = GetComponent<Animation>();
    if (!soldier || !player) {
        return;
    }
    const WeaponScript* weapon = SelectedWeapon();
    // With no weapon selected, activeWeapon keeps the name of the last one.
    if (weapon) {
        activeWeapon = weapon->weaponName;
    }
    // Crouch wins if the motor has both flags set. This must come before ChooseClip and
    // HandsChoice, which would otherwise work with last frame's stance.
    action = soldier->crouch ? Action::Crouch : soldier->prone ? Action::Prone : Action::Stand;
    const Choice choice = ChooseClip(*soldier);
    // A null choice skips Play but still refreshes the hands. A chosen clip that is unset ends the
    // frame here, leaving animationForHands as it was.
    if (choice.clip && !Play(choice, *player)) {
        return;
    }
    HandsChoice(weapon);
}

// The clip for this frame, or none (`clip` null) to leave the playing one running.
CharacterAnimation::Choice CharacterAnimation::ChooseClip(const FPScontroller& soldier) {
    // Taken from action rather than from the soldier's flags, so the caller must have updated
    // action first.
    const StanceClips clips = Stance(action);
    switch (action) {
        case Action::Stand:
            // Only a standing soldier gets the jump pose; crouched or prone in the air, the
            // stance's own clips go on. Jumping and standing idle leave animationType at its
            // previous value.
            if (!soldier.grounded) {
                return {"jumpPose", &Animations.jumpPose};
            }
            if (!soldier.Walking) {
                return clips.idle;
            }
            if (soldier.Running) {
                // The only run clip is the forward one. Running without forward held keeps the
                // current clip playing, though animationType still changes to "Running".
                animationType = "Running";
                return HeldKeys::Now().forward ? Choice{"runFront", &Animations.runFront}
                                               : Choice{nullptr, nullptr};
            }
            animationType = "Walking";
            return Heading(clips);
        case Action::Crouch:
            animationType = "Crouch";
            break;
        case Action::Prone:
            animationType = "Prone";
            break;
    }
    return soldier.Walking ? Heading(clips) : clips.idle;
}

// Forward wins; a sideways key counts only without the back key.
CharacterAnimation::Choice CharacterAnimation::Heading(const StanceClips& clips) const {
    // Examples: forward with back gives front, left with right gives left, and left with back
    // gives back. With no direction held the result is null, so a soldier still moving keeps the
    // current clip.
    const HeldKeys held = HeldKeys::Now();
    if (held.forward) {
        return clips.front;
    }
    if (held.left && !held.back) {
        return clips.left;
    }
    if (held.right && !held.back) {
        return clips.right;
    }
    return held.back ? clips.back : Choice{nullptr, nullptr};
}

// The returned choices point at this component's own Animations fields, so they are good only
// while the component lives. Unset clips are passed on as they are and are caught in Play.
CharacterAnimation::StanceClips CharacterAnimation::Stance(Action stance) const {
    const animations& a = Animations;
    switch (stance) {
        case Action::Crouch:
            return {{"crouchIdle", &a.crouchIdle},
                    {"crouchFront", &a.crouchFront},
                    {"crouchLeft", &a.crouchLeft},
                    {"crouchRight", &a.crouchRight},
                    {"crouchBack", &a.crouchBack}};
        case Action::Prone:
            return {{"proneIdle", &a.proneIdle},
                    {"proneFront", &a.proneFront},
                    {"proneLeft", &a.proneLeft},
                    {"proneRight", &a.proneRight},
                    {"proneBack", &a.proneBack}};
        case Action::Stand:
            // Standing leaves the switch and takes the walking set below, which also gives every
            // path a return value.
            break;
    }
    return {{"stayIdle", &a.stayIdle},
            {"walkFront", &a.walkFront},
            {"walkLeft", &a.walkLeft},
            {"walkRight", &a.walkRight},
            {"walkBack", &a.walkBack}};
}

// False when the chosen clip is not set, which ends the frame's work.
bool CharacterAnimation::Play(const Choice& choice, Animation& player) {
    // choice.clip itself must not be null here; LateUpdate checks that before calling. This tests
    // whether the designer filled the field it points to.
    if (!*choice.clip) {
        missing_.Report(*this, kLateUpdate, std::string("Animations.") + choice.field);
        return false;
    }
    const std::string& name = (*choice.clip)->name;
    player.CrossFade(name, kFade);
    // Written only after a clip was really started, so it never names an unset one.
    animationSyncHelper = name;
    return true;
}

// Prone hides the hands; a weapon in none of the three groups keeps the last pose.
void CharacterAnimation::HandsChoice(const WeaponScript* weapon) {
    if (action == Action::Prone) {
        animationForHands = kNoHands;
        return;
    }
    if (!weapon) {
        return;
    }
    // Groups are tried in order, so a weapon listed in several takes the first match: two-handed,
    // then pistol, then knife.
    const AssetRef<AnimationClip>* pose = nullptr;
    if (Contains(twoHandedWeapons, weapon)) {
        pose = &Animations.gunIdle;
    } else if (Contains(pistols, weapon)) {
        pose = &Animations.pistolIdle;
    } else if (Contains(knivesNades, weapon)) {
        pose = &Animations.knifeIdle;
    }
    // Two cases keep the last pose: pose is null when no group matched, and *pose is empty when
    // the group's clip is unset.
    if (pose && *pose) {
        animationForHands = (*pose)->name;
    }
}

// Null stands for both no manager and no weapon selected, and callers treat the two alike.
const WeaponScript* CharacterAnimation::SelectedWeapon() const {
    return weaponManager ? weaponManager->SelectedWeapon.get() : nullptr;
}

#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"
#include "engine/animation/AnimationClip.h"

namespace engine {
class Animation;
}  // namespace engine
class FPScontroller;
class WeaponManager;
class WeaponScript;

// The clips of the soldier's body, played by name on the clip player of CharacterAnimation's
// own object.
struct animations {
    // Designer fields
    engine::AssetRef<engine::AnimationClip> jumpPose;
    engine::AssetRef<engine::AnimationClip> stayIdle;
    engine::AssetRef<engine::AnimationClip> crouchIdle;
    engine::AssetRef<engine::AnimationClip> proneIdle;
    engine::AssetRef<engine::AnimationClip> walkFront;
    engine::AssetRef<engine::AnimationClip> walkBack;
    engine::AssetRef<engine::AnimationClip> walkLeft;
    engine::AssetRef<engine::AnimationClip> walkRight;
    engine::AssetRef<engine::AnimationClip> runFront;
    engine::AssetRef<engine::AnimationClip> crouchFront;
    engine::AssetRef<engine::AnimationClip> crouchLeft;
    engine::AssetRef<engine::AnimationClip> crouchRight;
    engine::AssetRef<engine::AnimationClip> crouchBack;
    engine::AssetRef<engine::AnimationClip> proneFront;
    engine::AssetRef<engine::AnimationClip> proneLeft;
    engine::AssetRef<engine::AnimationClip> proneRight;
    engine::AssetRef<engine::AnimationClip> proneBack;
    engine::AssetRef<engine::AnimationClip> pistolIdle;
    engine::AssetRef<engine::AnimationClip> knifeIdle;
    engine::AssetRef<engine::AnimationClip> gunIdle;

    void Fields(engine::FieldVisitor& visitor);
};

// Drives the soldier's full-body clips from the motor's stance and movement (stand, crouch,
// prone; idle, walk, run, jump) and the movement keys held (W, A, S, D, or the frame's move
// command from the arrows, the on-screen stick or a gamepad), late in the frame, and names the
// hands pose that fits the weapon in hand. It sits on the third-person body below the soldier's
// root, next to the body's Animation, which holds every clip of `Animations`. Without a weapon
// manager the soldier holds nothing.
class CharacterAnimation final : public engine::Behaviour {
public:
    enum class Action { Stand = 0, Crouch = 1, Prone = 2 };

    void Fields(engine::FieldVisitor& visitor) override;

    void Start() override;
    void LateUpdate() override;

    // Designer fields
    engine::Ref<WeaponManager> weaponManager;  // unset: the one below the soldier's root
    animations Animations;
    std::vector<engine::Ref<WeaponScript>> twoHandedWeapons;  // held with two hands
    std::vector<engine::Ref<WeaponScript>> pistols;
    std::vector<engine::Ref<WeaponScript>> knivesNades;

    // Runtime state
    std::string animationSyncHelper;  // name of the clip last cross-faded to
    std::string animationForHands;    // hands idle clip for the weapon in hand; "Null" prone
    std::string activeWeapon;         // name of the weapon in hand
    std::string animationType;        // "Running", "Walking", "Crouch" or "Prone"
    Action action = Action::Stand;
    engine::Ref<FPScontroller> fpsController;  // the motor on the soldier's root

private:
    // A clip of `Animations` with its field name, for the line that reports it unset.
    struct Choice {
        const char* field;
        const engine::AssetRef<engine::AnimationClip>* clip;
    };
    // A stance's clips, by the movement keys held.
    struct StanceClips {
        Choice idle, front, left, right, back;
    };

    Choice ChooseClip(const FPScontroller& soldier);
    Choice Heading(const StanceClips& clips) const;
    StanceClips Stance(Action stance) const;
    bool Play(const Choice& choice, engine::Animation& player);
    void HandsChoice(const WeaponScript* weapon);
    const WeaponScript* SelectedWeapon() const;

    engine::MissingReference missing_{"CharacterAnimation"};
};

template <>
struct engine::EnumNames<CharacterAnimation::Action> {
    static constexpr std::array names{"Stand", "Crouch", "Prone"};
};

/*
 * Keeps the row of carried weapons and moves the soldier from one to another. Awake collects the
 * weapon objects and takes in the one at `index`; after that Update turns keys, wheel and the
 * current command into NextWeapon, PreviousWeapon or TakeKnife, which end in SwitchTo and the
 * SwitchWeapons coroutine. canSwitch is the shared gate: while it is false, requests are dropped,
 * not queued. WeaponPickUp starts the same coroutine but edits allWeapons and index itself.
 */
#include "infantry/weapons/WeaponManager.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "game/ActionInput.h"
#include "game/MessageNames.h"
#include "game/Pause.h"
#include "game/PlayerCommand.h"
#include "infantry/player/FPScontroller.h"
#include "infantry/weapons/WeaponScript.h"

using namespace engine;

namespace {

// The wheel's direction: away from the player is the previous weapon, towards it the next.
int WheelSteps() {
    const float steps = Input::mouseScrollDelta().y;
    return steps > 0 ? -1 : (steps < 0 ? 1 : 0);
}

void SetChildrenActive(const Transform& holder, bool active) {
    for (Transform* child : holder.children()) {
        child->gameObject()->SetActive(active);
    }
}

}  // namespace

void WeaponManager::Fields(FieldVisitor& visitor) {
    FIELD(SwitchTime, AtLeast(0), "s");
    STATE(SelectedWeapon);
    FIELD(index, AtLeast(0));
    FIELD(takeInAudio);
    FIELD(allWeapons);
    FIELD(defaultPrimaryWeap);
    FIELD(defaultSecondaryWeap);
    STATE(availableWeapons);
    STATE(canSwitch);
}

void WeaponManager::Operations(OperationList<WeaponManager>& operations) {
    operations.Add("NextWeapon", &WeaponManager::NextWeapon);
    operations.Add("PreviousWeapon", &WeaponManager::PreviousWeapon);
    operations.Add("RequestSwitch", &WeaponManager::RequestSwitch);
}

// Every weapon object wakes once (its creation step finds its rig), then all wait switched off
// but the first one taken in.
void WeaponManager::Awake() {
    motor_ = transform()->root()->gameObject()->GetComponent<FPScontroller>();
    SetChildrenActive(*transform(), true);
    availableWeapons.clear();
    for (WeaponScript* weapon : GetComponentsInChildren<WeaponScript>(true)) {
        availableWeapons.emplace_back(weapon);
    }
    SetChildrenActive(*transform(), false);
    // Switching off the holder's children misses a listed weapon that is not a direct child; this
    // loop catches it.
    for (const Ref<WeaponScript>& weapon : allWeapons) {
        if (weapon) {
            weapon->gameObject()->SetActive(false);
        }
    }
    if (GameObject* first = CarriedObject(index, "Awake")) {
        TakeFirstWeapon(first);
    }
}

void WeaponManager::Update() {
    if (game::GamePaused()) {
        return;
    }
    // Refreshed before the count test below, so a soldier with a single weapon still has it
    // published.
    SelectedWeapon = index < CarriedCount() ? allWeapons[index] : Ref<WeaponScript>();
    if (CarriedCount() < 2) {
        return;
    }
    const game::PlayerCommand& command = game::PlayerCommand::Current();
    // The two sources add up, so a wheel step towards the next weapon and a commanded step back
    // cancel out in the same frame.
    const int wheel = WheelSteps() + command.weaponSteps;
    if (game::ActionDown(game::Action::NextWeapon) || wheel > 0) {
        NextWeapon();
    }
    if (game::ActionDown(game::Action::PreviousWeapon) || wheel < 0) {
        PreviousWeapon();
    }
    if (command.knife) {
        TakeKnife();
    }
}

// The first carried knife, unless it is already in hand.
void WeaponManager::TakeKnife() {
    // The search ends at the first knife even when RequestSwitch refuses it, as it does for the
    // weapon already at `index`.
    for (int carried = 0; carried < CarriedCount(); ++carried) {
        if (allWeapons[carried] && allWeapons[carried]->GunType == gunType::KNIFE) {
            RequestSwitch(carried);
            return;
        }
    }
}

// No weapon has to be put away here, so there is no SwitchTime wait. canSwitch starts false, and
// setting it opens the gate for later switches.
void WeaponManager::TakeFirstWeapon(GameObject* nextWeapon) {
    PlayTakeIn();
    nextWeapon->SetActive(true);
    nextWeapon->SendMessage(game::Messages::selectWeapon);
    canSwitch = true;
}

Coroutine WeaponManager::SwitchWeapons(GameObject* currentWeapon, GameObject* nextWeapon) {
    // The objects may go while the routine waits; it goes on with what is left.
    const Ref<GameObject> current(currentWeapon);
    const Ref<GameObject> next(nextWeapon);
    canSwitch = false;
    // With nothing in hand, as when a pick-up fills an empty row, `current` is null and only the
    // wait and the taking in remain.
    if (current && current->activeSelf()) {
        current->SendMessage(game::Messages::deselectWeapon);
    }
    // The old weapon stays switched on through the wait, so the put-away animation started by
    // deselectWeapon has time to show.
    co_await Wait(SwitchTime);
    PlayTakeIn();
    if (current) {
        current->SetActive(false);
    }
    if (next) {
        next->SetActive(true);
        next->SendMessage(game::Messages::selectWeapon);
    }
    canSwitch = true;
}

void WeaponManager::NextWeapon() {
    const int count = CarriedCount();
    if (canSwitch && count >= 2) {
        // With three weapons, index 1 goes to 2 and index 2 wraps to 0.
        SwitchTo(index < count - 1 ? index + 1 : 0);
    }
}

void WeaponManager::PreviousWeapon() {
    const int count = CarriedCount();
    if (canSwitch && count >= 2) {
        // With three weapons, index 0 wraps to 2 and index 2 goes to 1.
        SwitchTo(index <= 0 ? count - 1 : index - 1);
    }
}

bool WeaponManager::RequestSwitch(int carried) {
    // False means refused: a switch is running, the place is already in hand, or it lies outside
    // the row.
    if (!canSwitch || carried == index || carried < 0 || carried >= CarriedCount()) {
        return false;
    }
    SwitchTo(carried);
    return true;
}

// Starts the routine from the weapon in hand, then moves `index` at once; SelectedWeapon
// follows in the next frame.
void WeaponManager::SwitchTo(int carried) {
    // Both places are looked up before anything changes, so an empty one leaves `index` and the
    // weapon in hand as they were.
    GameObject* from = CarriedObject(index, "switching");
    GameObject* to = CarriedObject(carried, "switching");
    if (!from || !to) {
        return;
    }
    StartCoroutine(SwitchWeapons(from, to));
    index = carried;
}

const game::WeaponStatus* WeaponManager::CurrentWeaponStatus() const {
    return SelectedWeapon ? &SelectedWeapon->Status() : nullptr;
}

int WeaponManager::CarriedCount() const {
    return static_cast<int>(allWeapons.size());
}

const game::WeaponStatus* WeaponManager::CarriedStatus(int carried) const {
    if (carried < 0 || carried >= CarriedCount() || !allWeapons[carried]) {
        return nullptr;
    }
    // Status() refills the weapon's own record and returns a reference to it, so the pointer is
    // valid only as long as that weapon.
    return &allWeapons[carried]->Status();
}

const game::SoldierStatus* WeaponManager::CurrentSoldierStatus() const {
    if (!motor_) {
        return nullptr;
    }
    // The same record is overwritten on every call; a caller that wants to compare two moments
    // must copy it.
    soldier_.walking = motor_->Walking;
    soldier_.running = motor_->Running;
    soldier_.crouching = motor_->crouch;
    soldier_.prone = motor_->prone;
    soldier_.speed = motor_->movement.velocity.magnitude();
    return &soldier_;
}

void WeaponManager::PlayTakeIn() {
    auto* audio = GetComponent<AudioSource>();
    if (!audio) {
        // A holder without a source only loses the sound; the switch itself goes on.
        missing_.Report(*this, "taking a weapon in", "AudioSource on the holder");
        return;
    }
    audio->clip = takeInAudio;
    audio->Play();
}

GameObject* WeaponManager::CarriedObject(int carried, const char* operation) {
    // A negative place reads as past the end: reported like a short list.
    const size_t place = carried < 0 ? allWeapons.size() : static_cast<size_t>(carried);
    if (WeaponScript* weapon =
            missing_.Element(*this, allWeapons, place, operation, "allWeapons")) {
        return weapon->gameObject();
    }
    return nullptr;
}

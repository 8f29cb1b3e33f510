#include "infantry/player/EnableHelper.h"

#include "engine/GameObject.h"
#include "infantry/player/FPSMouseLook.h"
#include "infantry/player/FPScontroller.h"
#include "infantry/weapons/WeaponManager.h"
#include "infantry/weapons/WeaponScript.h"

using namespace engine;

namespace {

constexpr const char* kEnablerTag = "EnableHelper";
constexpr const char* kFixedUpdate = "FixedUpdate";

}  // namespace

void EnableHelper::Fields(FieldVisitor& visitor) {
    FIELD(fpsController);
    FIELD(weaponManager);
    FIELD(mouseLook1);
    FIELD(mouseLook2);
    STATE(enablerReferenceObject);
}

void EnableHelper::Start() {
    enablerReferenceObject.Reset(GameObject::FindWithTag(kEnablerTag));
    if (!weaponManager) {
        weaponManager.Reset(transform()->root()->GetComponentInChildren<WeaponManager>(true));
    }
}

// A reference found in this step counts from the next one, so an enabler that appears gives
// control back within two steps.
void EnableHelper::FixedUpdate() {
    FPScontroller* motor = missing_.Require(*this, fpsController, kFixedUpdate, "fpsController");
    if (!motor) {
        return;
    }
    const bool on = enablerReferenceObject && enablerReferenceObject->activeSelf();
    motor->canControl = on;
    SetWeapons(on);
    SetLooks(on);
    if (!enablerReferenceObject) {
        enablerReferenceObject.Reset(GameObject::FindWithTag(kEnablerTag));
    }
}

// The manager and the weapon in hand switch together, only when both stand the other way: the
// weapon goes off before its manager and comes on after it. An unarmed soldier has none.
void EnableHelper::SetWeapons(bool on) {
    WeaponManager* manager = weaponManager.get();
    WeaponScript* weapon = manager ? manager->SelectedWeapon.get() : nullptr;
    if (!weapon || manager->enabled() == on || weapon->enabled() == on) {
        return;
    }
    if (on) {
        manager->SetEnabled(true);
        weapon->SetEnabled(true);
    } else {
        weapon->SetEnabled(false);
        manager->SetEnabled(false);
    }
}

// Both looks switch together; one on and one off is left as it is.
void EnableHelper::SetLooks(bool on) {
    FPSMouseLook* first = missing_.Require(*this, mouseLook1, kFixedUpdate, "mouseLook1");
    FPSMouseLook* second = missing_.Require(*this, mouseLook2, kFixedUpdate, "mouseLook2");
    if (first && second && first->enabled() == !on && second->enabled() == !on) {
        first->SetEnabled(on);
        second->SetEnabled(on);
    }
}

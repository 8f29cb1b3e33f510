#include "infantry/player/EnableHelper.h"

#include "engine/GameObject.h"
#include "infantry/player/FPSMouseLook.h"
#include "infantry/player/FPScontroller.h"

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
    // TODO(issue 13): switch the weapon manager and the selected weapon's component with the
    // control once the weapon manager exists.
    SetLooks(on);
    if (!enablerReferenceObject) {
        enablerReferenceObject.Reset(GameObject::FindWithTag(kEnablerTag));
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

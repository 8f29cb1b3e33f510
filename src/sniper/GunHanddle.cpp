/*
 * Keeps one rifle of a list in hand and passes fire, scope, reload and aim commands on to it.
 * Start gives the rifles the view camera, then may pick one through SwitchGun, which sets GunIndex
 * and CurrentGun together. Live input arrives in TakeCommand and buttons use the named operations;
 * apart from switching, both act on CurrentGun, looked up at each call.
 */
#include "sniper/GunHanddle.h"

#include <span>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/RunState.h"
#include "sniper/FPSController.h"
#include "sniper/Gun.h"

using namespace engine;

void GunHanddle::Fields(FieldVisitor& visitor) {
    FIELD(FPScamera);
    FIELD(Guns);
    STATE(GunIndex);
    STATE(CurrentGun);
}

void GunHanddle::Operations(OperationList<GunHanddle>& operations) {
    operations.Add("SwitchGun", static_cast<void (GunHanddle::*)(int)>(&GunHanddle::SwitchGun));
    // Without an argument "SwitchGun" takes the next rifle.
    Operation& switchGun = operations.operations.back();
    // The capture copies the by-index call before the assignment replaces it, so a call with an
    // argument still reaches SwitchGun(int).
    switchGun.call = [toIndex = switchGun.call](Component& holder, std::span<const Value> args,
                                                std::string& error) {
        if (!args.empty()) {
            return toIndex(holder, args, error);
        }
        static_cast<GunHanddle&>(holder).SwitchGun();
        return true;
    };
    operations.Add("Shoot", &GunHanddle::Shoot);
    operations.Add("ZoomToggle", &GunHanddle::ZoomToggle);
    operations.Add("Zoom", &GunHanddle::Zoom);
    operations.Add("Reload", &GunHanddle::Reload);
    operations.Add("ZoomAdjust", &GunHanddle::ZoomAdjust);
    operations.Add("OffsetAdjust", &GunHanddle::OffsetAdjustBy);
    operations.Add("HoldBreath", &GunHanddle::HoldBreath);
    operations.Add("Hide", &GunHanddle::HideNamed);
}

void GunHanddle::Start() {
    // A designer's list is kept as it is; its order matters, because the menu choice and GunIndex
    // are positions in it.
    if (Guns.empty()) {
        for (Gun* gun : GetComponentsInChildren<Gun>()) {
            Guns.emplace_back(gun);
        }
    }
    Camera* view = FPScamera.get();
    if (!view) {
        Log::Error(gameObject()->Path(), ": GunHanddle needs its view camera (FPScamera)");
        return;
    }
    for (const Ref<Gun>& gun : Guns) {
        if (gun) {
            gun->NormalCamera = view;
            // Must hold the unzoomed view: an unzoomed rifle eases the camera back to fovTemp, and
            // ZoomFactor measures the scope against it.
            gun->fovTemp = view->fieldOfView;
        }
    }
    // Menu choice 1 takes the first rifle of the list, 2 the second; anything else leaves the
    // rifles as the designer placed them.
    if (game::MenuChoices::GunSelected == 2) {
        SwitchGun(1);
    } else if (game::MenuChoices::GunSelected == 1) {
        SwitchGun(0);
    }
}

void GunHanddle::SwitchGun(int index) {
    Camera* view = FPScamera.get();
    if (!view) {
        Log::Error(gameObject()->Path(), ": GunHanddle needs its view camera (FPScamera)");
        return;
    }
    // While the view camera is off, as when the action camera has taken the view, the switch is
    // ignored and the rifle in hand stays.
    if (!view->isActiveAndEnabled()) {
        return;
    }
    for (const Ref<Gun>& gun : Guns) {
        if (gun) {
            gun->SetActive(false);
        }
    }
    if (index < 0 || index >= static_cast<int>(Guns.size())) {
        return;
    }
    GunIndex = index;
    CurrentGun = Guns[index];
    if (Gun* gun = CurrentGun.get()) {
        gun->SetActive(true);
    }
}

void GunHanddle::SwitchGun() {
    // With three rifles the index goes 0, 1, 2, 0; an empty list gives 0, which SwitchGun(int)
    // turns down as out of range.
    const int next = GunIndex + 1 < static_cast<int>(Guns.size()) ? GunIndex + 1 : 0;
    SwitchGun(next);
}

void GunHanddle::Shoot() {
    if (Gun* gun = CurrentGun.get()) {
        gun->Shoot();
    }
}

void GunHanddle::ZoomToggle() {
    if (Gun* gun = CurrentGun.get()) {
        gun->ZoomToggle();
    }
}

void GunHanddle::Zoom() {
    if (Gun* gun = CurrentGun.get()) {
        gun->Zoom();
    }
}

void GunHanddle::Reload() {
    if (Gun* gun = CurrentGun.get()) {
        gun->Reload();
    }
}

void GunHanddle::ZoomAdjust(int delta) {
    if (Gun* gun = CurrentGun.get()) {
        gun->ZoomDelta(delta);
    }
}

void GunHanddle::OffsetAdjust(Vector2 delta) {
    if (Gun* gun = CurrentGun.get()) {
        gun->OffsetAdjust(delta);
    }
}

void GunHanddle::HoldBreath(int noiseMult) {
    Gun* gun = CurrentGun.get();
    if (!gun) {
        return;
    }
    // The breath belongs to the player controller, reached through the rifle, so nothing happens
    // until the rifle has found its FPSmotor.
    if (FPSController* player = gun->FPSmotor.get()) {
        player->Holdbreath(static_cast<float>(noiseMult));
    }
}

void GunHanddle::Hide(GameObject* /*gameObject*/, bool /*show*/) {}

void GunHanddle::TakeCommand(const game::PlayerCommand& command) {
    // A held trigger calls Shoot with every command; spacing the shots is left to the rifle.
    if (command.fireHeld || command.fireDown) {
        Shoot();
    }
    if (command.zoomToggle) {
        ZoomToggle();
    }
    if (command.scopeToggle) {
        Zoom();
    }
    if (command.reload) {
        Reload();
    }
    if (Gun* gun = CurrentGun.get()) {
        gun->StepZoom(command.zoomSteps);
    }
}

const game::WeaponStatus* GunHanddle::CurrentWeaponStatus() const {
    const Gun* gun = CurrentGun.get();
    // Points into the rifle's own status, so fetch it again after a switch; null means no rifle in
    // hand.
    return gun ? &gun->Status() : nullptr;
}

// A button names the object by its path; the command does nothing either way.
void GunHanddle::HideNamed(const std::string& /*objectPath*/, bool show) {
    Hide(nullptr, show);
}

// Buttons and the scenario runner pass vectors in three components; the aim offset uses x, y.
void GunHanddle::OffsetAdjustBy(Vector3 delta) {
    OffsetAdjust({delta.x, delta.y});
}

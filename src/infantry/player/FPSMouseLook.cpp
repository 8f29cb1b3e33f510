/*
 * Turns the frame's look input into yaw, pitch or both on its own transform, as axes selects.
 * Start finds the component that reports weapon status, and Update asks it each frame whether the
 * weapon is aimed, to choose between the two sensitivities. rotationY holds the pitch between
 * frames.
 */
#include "infantry/player/FPSMouseLook.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/PadResponse.h"
#include "game/Pause.h"
#include "game/PlayerCommand.h"
#include "game/WeaponStatus.h"

using namespace engine;

void FPSMouseLook::Fields(FieldVisitor& visitor) {
    FIELD(axes);
    FIELD(sensitivity, AtLeast(0), "degrees");
    FIELD(aimSensitivity, AtLeast(0), "degrees");
    FIELD(sensitivityX, AtLeast(0), "degrees");
    FIELD(sensitivityY, AtLeast(0), "degrees");
    FIELD(minimumY, -90, 90, "degrees");
    FIELD(maximumY, -90, 90, "degrees");
    STATE(rotationY);
    STATE(weapManager);
    STATE(currentSensitivity);
}

void FPSMouseLook::Operations(OperationList<FPSMouseLook>& operations) {
    operations.Add("Recoil", &FPSMouseLook::Recoil);
}

// Found once the whole rig is awake; weapon holders switched off count too.
void FPSMouseLook::Start() {
    for (Behaviour* behaviour :
         transform()->root()->GetComponentsInChildren<Behaviour>(/*includeInactive=*/true)) {
        // The search goes by interface, not by concrete class, and the first match wins.
        if (dynamic_cast<game::WeaponStatus::Source*>(behaviour)) {
            weapManager = behaviour;
            return;
        }
    }
}

void FPSMouseLook::Update() {
    if (game::GamePaused()) {
        return;
    }
    // Look runs before the choice below, so a change in aiming affects turning from the next frame
    // on.
    Look();
    const float chosen = WeaponAimed() ? aimSensitivity : sensitivity;
    currentSensitivity = chosen;
    sensitivityX = chosen;
    sensitivityY = chosen;
}

void FPSMouseLook::Look() {
    Transform& self = *transform();
    // The soldier's driver filled the look this frame, shaped by the player's options.
    const engine::Vector2 look = game::PlayerCommand::Current().look;
    // Pad look is converted with the unaimed sensitivity even while aiming, then joins the mouse
    // look and is multiplied by the chosen one.
    const Vector2 pad =
        game::PadLookUnits(game::PlayerCommand::Current().lookDegrees, {sensitivity, sensitivity});
    const float lookX = look.x + pad.x;
    const float lookY = look.y + pad.y;
    const auto pitch = [&] {
        // The stored angle itself is clamped, so no excess builds up: with a maximum of 60, 55
        // plus 10 stays at 60 and turning back responds at once.
        rotationY = Math::Clamp(rotationY + lookY * sensitivityY, minimumY, maximumY);
        return -rotationY;
    };
    switch (axes) {
        case RotationAxes::MouseXAndY: {
            const float yaw = self.localEulerAngles().y + lookX * sensitivityX;
            self.SetLocalEulerAngles({pitch(), yaw, 0});
            break;
        }
        case RotationAxes::MouseX:
            // Yaw is added to the current rotation and has no limit.
            self.Rotate(Vector3{0, lookX * sensitivityX, 0});
            break;
        case RotationAxes::MouseY:
            self.SetLocalEulerAngles({pitch(), self.localEulerAngles().y, 0});
            break;
    }
}

// The weapon in hand is read afresh each frame: a selection change shows at once.
bool FPSMouseLook::WeaponAimed() const {
    // Without a holder or a current weapon this gives false, which selects the unaimed
    // sensitivity.
    const auto* holder = dynamic_cast<const game::WeaponStatus::Source*>(weapManager.get());
    const game::WeaponStatus* weapScript = holder ? holder->CurrentWeaponStatus() : nullptr;
    return weapScript && weapScript->aimed;
}

#include "infantry/player/FPSinput.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "game/PlayerCommand.h"
#include "platform/TouchInput.h"

using namespace engine;

namespace {

constexpr int kCrouchKey = 'c';
constexpr int kProneKey = 'z';

}  // namespace

void FPSinput::Fields(FieldVisitor& visitor) {
    STATE(motor);
}

void FPSinput::Awake() {
    motor = GetComponent<FPScontroller>();
}

// The walking axes come through the touch input kit: an on-screen stick that maps "Horizontal"
// and "Vertical" answers them, else the keyboard does; the gamepad adds its part.
void FPSinput::Update() {
    game::PlayerCommand& command = game::PlayerCommand::Current();
    command.Clear();
    command.look = {platform::TouchInput::GetAxis("Mouse X"),
                    platform::TouchInput::GetAxis("Mouse Y")};
    command.move = {platform::TouchInput::GetAxis("Horizontal"),
                    platform::TouchInput::GetAxis("Vertical")};
    command.jump = platform::TouchInput::GetButton("Jump");
    command.run = Input::GetKey(KeyCode::LeftShift);
    command.crouch = platform::TouchInput::GetKeyDown(kCrouchKey);
    command.prone = platform::TouchInput::GetKeyDown(kProneKey);
    pad_.AddTo(command);
    // The pointer stays captured for looking while the soldier is controllable; a frame with
    // this driver switched off (a panel is up) lets it go.
    Input::SetPointerCaptureWanted(motor && motor->canControl);
}

void FPSinput::LateUpdate() {
    if (!motor) {
        missing_.Report(*this, "LateUpdate", "motor (an FPScontroller on the soldier)");
        return;
    }
    const game::PlayerCommand& command = game::PlayerCommand::Current();
    // On a ladder the ladder takes the walking axes; the motor is asked for no walk.
    const Vector3 raw =
        motor->onLadder ? Vector3::zero() : Vector3{command.move.x, 0, command.move.y};
    motor->inputMoveDirection = transform()->rotation() * ShapeMove(raw);
    motor->inputJump = command.jump;
    motor->inputRun = command.run;
    // The toggles are pulses: the motor uses each up in the physics step that acts on it.
    if (command.crouch) {
        motor->inputCrouch = true;
    }
    if (command.prone) {
        motor->inputProne = true;
    }
}

Vector3 FPSinput::ShapeMove(Vector3 raw) {
    const float length = raw.magnitude();
    if (length == 0) {
        return Vector3::zero();
    }
    const float share = std::min(1.0f, length);
    return raw / length * (share * share);
}

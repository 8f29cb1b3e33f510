#include "infantry/player/FPSinput.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "game/ActionInput.h"
#include "game/PlayerCommand.h"
#include "platform/OnScreenControls.h"
#include "platform/TouchInput.h"

using namespace engine;

namespace {

// The bound keys' (or an on-screen stick's) walking axis; the pad's shaped stick joins it.
float MoveAxis(game::Action negative, game::Action positive, const char* name) {
    return game::ActionAxis(negative, positive, name);
}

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
    using game::Action;
    command.aim = aim_.Update(game::CurrentOptions().toggleAim, game::ActionHeld(Action::Aim),
                              game::ActionDown(Action::Aim));
    const game::LookSource source =
        platform::OnScreenControl::Shown() ? game::LookSource::Touch : game::LookSource::Desktop;
    command.look = game::ShapeLook(
        {platform::TouchInput::GetAxis("Mouse X"), platform::TouchInput::GetAxis("Mouse Y")},
        source, command.aim);
    command.move = {MoveAxis(Action::Left, Action::Right, "Horizontal"),
                    MoveAxis(Action::Back, Action::Forward, "Vertical")};
    command.jump = game::ActionHeld(Action::Jump);
    command.run = game::ActionHeld(Action::Run);
    command.crouch = game::ActionDown(Action::Crouch);
    command.prone = game::ActionDown(Action::Prone);
    command.fireHeld = game::ActionHeld(Action::Fire);
    command.fireDown = game::ActionDown(Action::Fire);
    command.reload = game::ActionDown(Action::Reload);
    pad_.AddTo(command);
    // The pointer stays captured for looking while the soldier is controllable; a frame with
    // this driver switched off (a panel is up) lets it go.
    Input::SetPointerCaptureWanted(motor && motor->canControl);
}

// A switched-off driver leaves no input behind for the rig to act on.
void FPSinput::OnDisable() {
    game::PlayerCommand::Current().Clear();
    aim_.Reset();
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

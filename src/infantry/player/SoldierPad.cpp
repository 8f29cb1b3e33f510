#include "infantry/player/SoldierPad.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Time.h"
#include "game/PadResponse.h"

using namespace engine;

namespace {

Vector2 Stick(GamepadAxis x, GamepadAxis y) {
    return {Input::GetGamepadAxis(x), Input::GetGamepadAxis(y)};
}

bool Down(GamepadButton button) {
    return Input::GetGamepadButtonDown(button);
}

// The keys' walking axes and the shaped stick as one, each axis kept within -1..1.
Vector2 AddMove(Vector2 move, Vector2 stick) {
    return {std::clamp(move.x + stick.x, -1.0f, 1.0f), std::clamp(move.y + stick.y, -1.0f, 1.0f)};
}

}  // namespace

void SoldierPad::AddTo(game::PlayerCommand& command) {
    const game::PadTuning tuning = game::ActivePadTuning();
    const Vector2 walk = game::PadWalk(tuning);
    command.move = AddMove(command.move, walk);
    // Real time: the stick turns the view as fast in slow motion as the mouse does.
    command.lookDegrees += game::StickLookDegrees(Stick(GamepadAxis::RightX, GamepadAxis::RightY),
                                                  Time::unscaledDeltaTime(), tuning);
    command.fireHeld = command.fireHeld || Input::GetGamepadAxisHeld(GamepadAxis::TriggerRight);
    command.fireDown = command.fireDown || Input::GetGamepadAxisDown(GamepadAxis::TriggerRight);
    command.aim = command.aim || Input::GetGamepadAxisHeld(GamepadAxis::TriggerLeft);
    command.jump = command.jump || Input::GetGamepadButton(GamepadButton::A);
    command.reload = command.reload || Down(GamepadButton::X);
    command.weaponSteps += (Down(GamepadButton::Y) || Down(GamepadButton::DPadRight) ? 1 : 0) -
                           (Down(GamepadButton::DPadLeft) ? 1 : 0);
    command.knife = command.knife || Down(GamepadButton::RightStick);
    command.use = command.use || Down(GamepadButton::RightShoulder);
    const bool walking = walk != Vector2::zero();
    if (Down(GamepadButton::LeftStick)) {
        running_ = true;
    } else if (walkedBefore_ && !walking) {
        running_ = false;
    }
    walkedBefore_ = walking;
    command.run = command.run || running_;
    ReadCrouchAndProne(command);
}

// A tap of B crouches when it lifts; a hold goes prone once it has lasted, and its lift then
// does nothing more.
void SoldierPad::ReadCrouchAndProne(game::PlayerCommand& command) {
    if (Input::GetGamepadButton(GamepadButton::B)) {
        crouchHeld_ += Time::unscaledDeltaTime();
        if (!proneSent_ && crouchHeld_ >= kProneHoldSeconds) {
            proneSent_ = true;
            command.prone = true;
        }
        return;
    }
    if (Input::GetGamepadButtonUp(GamepadButton::B) && !proneSent_) {
        command.crouch = true;
    }
    crouchHeld_ = 0;
    proneSent_ = false;
}

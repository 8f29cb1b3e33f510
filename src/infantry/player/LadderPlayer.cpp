/*
 * Moves a latched soldier along a ladder, one move per physics step. LatchLadder takes over the
 * ladder's direction and sends OnLadder; from then on FixedUpdate checks that something is still
 * ahead, reads the let-go buttons, and builds a move from the climb and side axes. UnlatchLadder
 * ends this and sends OffLadder. The latchedToLadder flag gates the whole step, so nothing is
 * moved or read while it is false.
 */
#include "infantry/player/LadderPlayer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "game/ActionInput.h"
#include "game/MessageNames.h"
#include "game/PadResponse.h"
#include "infantry/player/Ladder.h"

using namespace engine;

void LadderPlayer::Fields(FieldVisitor& visitor) {
    FIELD(climbSpeed, AtLeast(0), "units/s");
    FIELD(climbDownThreshold, -1, 1);
    STATE(climbDirection);
    STATE(lateralMove);
    STATE(ladderMovement);
    STATE(currentLadder);
    STATE(latchedToLadder);
    STATE(mainCamera);
    STATE(controller);
    STATE(trigger);
}

void LadderPlayer::Operations(OperationList<LadderPlayer>& operations) {
    operations.Add("UnlatchLadder", &LadderPlayer::UnlatchLadder);
}

void LadderPlayer::Start() {
    if (Camera* camera = Camera::main()) {
        mainCamera = camera->gameObject();
    }
    controller = GetComponent<CharacterController>();
}

void LadderPlayer::FixedUpdate() {
    if (!latchedToLadder) {
        return;
    }
    if (!controller) {
        missing_.Report(*this, "FixedUpdate", "controller (a CharacterController on the soldier)");
        return;
    }
    if (trigger) {
        RaycastCheck();
    }
    // Letting go still finishes this step's move with the values it had.
    if (game::ActionHeld(game::Action::Jump) || Input::GetGamepadButton(GamepadButton::A)) {
        UnlatchLadder();
    }
    // The bound keys and the pad's left stick, read as live as the keys.
    const Vector2 pad = game::PadWalk(game::ActivePadTuning());
    // Keys and stick add up before the clamp: a held key at 1 plus a stick at 0.5 still climbs at
    // 1.
    const float climb =
        Math::Clamp(game::ActionAxis(game::Action::Back, game::Action::Forward, "Vertical") + pad.y,
                    -1.0f, 1.0f);
    const float sideways =
        Math::Clamp(game::ActionAxis(game::Action::Left, game::Action::Right, "Horizontal") + pad.x,
                    -1.0f, 1.0f);
    // Normalised because the ladder's vector is as long as the ladder; otherwise tall ladders
    // would climb faster.
    Vector3 up = climbDirection.normalized() * climb;
    if (LooksDown()) {
        up = -up;
    }
    lateralMove = transform()->TransformDirection({sideways, 0, 0});
    // The sum is not normalised: on an upright ladder, climb 1 with sideways 1 has length about
    // 1.41, so a climbSpeed of 6 gives about 8.5 units/s.
    ladderMovement = up + lateralMove;
    controller->Move(ladderMovement * climbSpeed * Time::deltaTime());
}

void LadderPlayer::LatchLadder(Ladder* latchedLadder) {
    currentLadder = latchedLadder;
    latchedToLadder = true;
    climbDirection = latchedLadder->climbDirection;
    gameObject()->SendMessage(game::Messages::OnLadder);
    trigger = true;
}

void LadderPlayer::UnlatchLadder() {
    latchedToLadder = false;
    currentLadder.Reset(nullptr);
    trigger = false;
    // When FixedUpdate lets go, it does so before working out its new move, so the vector sent is
    // the previous step's.
    gameObject()->SendMessage(game::Messages::OffLadder, ladderMovement);
}

// A capsule as tall as the soldier's, one radius ahead: nothing there means the soldier
// stepped or turned away from the ladder.
void LadderPlayer::RaycastCheck() {
    const Transform& self = *transform();
    // With a centre of (0, 1, 0) and height 2, bottom is the soldier's position and top lies 2
    // units above it. The centre is added without turning it by the soldier's rotation.
    const Vector3 bottom =
        self.position() + controller->center - Vector3{0, controller->height * 0.5f, 0};
    const Vector3 top = bottom + Vector3{0, controller->height, 0};
    RaycastHit hit;
    if (!Physics::CapsuleCast(bottom, top, controller->radius, self.forward(), &hit,
                              controller->radius)) {
        UnlatchLadder();
    }
}

bool LadderPlayer::LooksDown() const {
    if (!mainCamera) {
        return false;
    }
    // A view exactly at the threshold counts as down: at -0.4, that is about 24 degrees below
    // level or steeper.
    return !(mainCamera->transform()->forward().y > climbDownThreshold);
}

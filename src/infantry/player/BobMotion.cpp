#include "infantry/player/BobMotion.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "infantry/player/FPScontroller.h"

using namespace engine;

namespace {

constexpr float kFullTurn = 6.2831855f;   // radians
constexpr float kDesignStep = 0.02f;      // s: the physics step the designer speeds are for
constexpr float kRestAmountShare = 0.3f;  // amplitude at rest, as a share of bobbingAmount
constexpr const char* kFixedUpdate = "FixedUpdate";

}  // namespace

void BobMotion::Fields(FieldVisitor& visitor) {
    FIELD(walkBobbingSpeed);
    FIELD(runBobbingSpeed);
    FIELD(idleBobbingSpeed);
    FIELD(bobbingAmount);
    FIELD(smooth);
    STATE(midpoint);
    STATE(player);
    STATE(timer);
    STATE(bobbingSpeed);
    STATE(motor);
    STATE(BobbingAmount);
}

void BobMotion::Awake() {
    player.Reset(transform()->root()->gameObject());
    motor.Reset(player->GetComponent<FPScontroller>());
    midpoint = transform()->localPosition();
}

void BobMotion::FixedUpdate() {
    FPScontroller* soldier = missing_.Require(*this, motor, kFixedUpdate, "motor");
    if (!soldier || (soldier->prone && StillWhileProne())) {
        return;
    }
    const Vector3 target = AdvancePhase(*soldier);
    SetPace(ChoosePace(*soldier), StepSpeeds());
    const float share = Time::fixedDeltaTime() * smooth;
    transform()->SetLocalPosition(Vector3::Lerp(transform()->localPosition(), target, share));
}

// At time scale 1 the designer speeds hold as they are; under any other scale they follow
// the physics step, so the phase runs at the same rate per second of game time.
BobMotion::Speeds BobMotion::StepSpeeds() const {
    const float scale = Time::timeScale() == 1 ? 1 : Time::fixedDeltaTime() / kDesignStep;
    return {walkBobbingSpeed * scale, runBobbingSpeed * scale, idleBobbingSpeed * scale};
}

// The point of the figure at the current phase, then the phase moves on. In the air the
// target is the local origin (z is 0 there and on the ground alike), except at the instants
// where the vertical swing crosses zero, which rest at the midpoint.
Vector3 BobMotion::AdvancePhase(const FPScontroller& soldier) {
    const float vertical = std::sin(2 * timer);
    const float sideways = std::sin(timer);
    timer += bobbingSpeed;
    if (timer > kFullTurn) {
        timer -= kFullTurn;
    }
    if (vertical == 0) {
        return midpoint;
    }
    if (!soldier.grounded) {
        return Vector3::zero();
    }
    return {sideways * BobbingAmount + midpoint.x, vertical * BobbingAmount + midpoint.y, 0};
}

void BobMotion::SetPace(Pace pace, const Speeds& speeds) {
    switch (pace) {
        case Pace::Walk:
            bobbingSpeed = speeds.walk;
            BobbingAmount = bobbingAmount;
            break;
        case Pace::Run:
            bobbingSpeed = speeds.run;
            BobbingAmount = bobbingAmount;
            break;
        case Pace::Rest:
            bobbingSpeed = speeds.idle;
            BobbingAmount = bobbingAmount * kRestAmountShare;
            break;
    }
}

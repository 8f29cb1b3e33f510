/*
 * Plays a random footstep clip once the game time since the last one exceeds the current interval.
 * Each physics step reads the motor's stance and movement flags, runs the shared step test in the
 * matching branches and then stores that branch's interval. Because the interval is stored after
 * the test, a change of gait counts from the next test on.
 */
#include "infantry/player/FPSSoundController.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "infantry/player/FPScontroller.h"

using namespace engine;

namespace {

constexpr const char* kFixedUpdate = "FixedUpdate";

}  // namespace

void FPSSoundController::Fields(FieldVisitor& visitor) {
    FIELD(walkSounds);
    FIELD(walkStepLength);
    FIELD(runStepLenght);
    FIELD(crouchStepLenght);
    STATE(motor);
    STATE(lastStep);
    STATE(StepLenght);
}

void FPSSoundController::Awake() {
    motor.Reset(GetComponent<FPScontroller>());
    StepLenght = walkStepLength;
}

// A running soldier is also walking: the walking test goes first with the interval left from
// the last step, and the running test then finds the step just taken and plays nothing twice.
void FPSSoundController::FixedUpdate() {
    FPScontroller* soldier = missing_.Require(*this, motor, kFixedUpdate, "motor");
    if (!soldier || soldier->prone) {
        return;
    }
    if (soldier->Walking && soldier->grounded && !soldier->crouch) {
        StepTest();
        StepLenght = walkStepLength;
    }
    if (soldier->Running && soldier->grounded) {
        StepTest();
        StepLenght = runStepLenght;
    }
    if (soldier->Walking && soldier->crouch && soldier->grounded) {
        StepTest();
        StepLenght = crouchStepLenght;
    }
}

void FPSSoundController::StepTest() {
    // An interval of zero silences the steps. Otherwise the limit itself is not enough: after a
    // step at 10 s with 0.45 s between steps, the next needs a time past 10.45 s.
    if (StepLenght == 0 || !(Time::time() > lastStep + StepLenght)) {
        return;
    }
    if (walkSounds.empty()) {
        missing_.Report(*this, kFixedUpdate, "walkSounds");
        return;
    }
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
        missing_.Report(*this, kFixedUpdate, "the sound source");
        return;
    }
    source->clip = walkSounds[Random::Range(0, static_cast<int>(walkSounds.size()))];
    source->Play();
    lastStep = Time::time();
}

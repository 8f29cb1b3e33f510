#include "sniper/FPSInputController.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "platform/TouchInput.h"
#include "game/RunState.h"
#include "sniper/FPSController.h"
#include "sniper/Gun.h"
#include "sniper/GunHanddle.h"

using namespace engine;

namespace {

// The zoom slider runs from 0 to 10: at 1 or below the scope is off, steps 1 to 9 cover
// [step, step + 1) and step 10 is the top end.
constexpr int kTopZoomStep = 10;
constexpr float kPausedTimeScale = 0.01f;  // below this the game counts as paused

int ZoomStepOf(float sliderValue) {
    if (sliderValue <= 1) {
        return 0;
    }
    return std::min(kTopZoomStep, static_cast<int>(std::floor(sliderValue)));
}

// Middle of the step's slider range, so a later drag or wheel step starts from a clear step.
float SliderValueOf(int zoomStep) {
    if (zoomStep <= 0) {
        return 0;
    }
    return zoomStep >= kTopZoomStep ? kTopZoomStep : zoomStep + 0.5f;
}

}  // namespace

void FPSInputController::Fields(FieldVisitor& visitor) {
    STATE(gunHanddle);
    STATE(FPSmotor);
}

void FPSInputController::Awake() {
    gunHanddle = GetComponent<GunHanddle>();
    FPSmotor = GetComponent<FPSController>();
}

void FPSInputController::Start() {
    engine::Application::SetTargetFrameRate(60);
}

void FPSInputController::Update() {
    FPSController* player = FPSmotor.get();
    if (!player) {
        ReportMissing("FPSmotor (an FPSController on its object)");
        return;
    }
    // Look and fire only while play runs: with a panel open the pointer is free for its
    // buttons, and a click on them must neither turn the view nor fire.
    const bool live = LookActive();
    player->Aim(live ? Vector2(platform::TouchInput::GetAxis("Mouse X"),
                               platform::TouchInput::GetAxis("Mouse Y"))
                     : Vector2::zero());
    player->Jump(Input::GetButton("Jump"));
    player->breathHolderValtarget = 0;
    GunHanddle* holder = gunHanddle.get();
    if (!holder) {
        ReportMissing("gunHanddle (a GunHanddle on its object)");
        return;
    }
    if (!live) {
        return;
    }
    if (platform::TouchInput::GetButton("Fire1")) {
        holder->Shoot();
    }
    StepZoomSlider(Input::mouseScrollDelta().y);
}

bool FPSInputController::LookActive() const {
    return isActiveAndEnabled() && game::RunFlags::isgamestart &&
           Time::timeScale() >= kPausedTimeScale;
}

bool FPSInputController::AnyLookActive() {
    if (!Engine::Current()) {
        return false;
    }
    for (const FPSInputController* driver : FindObjectsOfType<FPSInputController>()) {
        if (driver->LookActive()) {
            return true;
        }
    }
    return false;
}

// One wheel step away from the player zooms in one step, towards the player one step out.
void FPSInputController::StepZoomSlider(float wheelSteps) {
    Gun* gun = gunHanddle->CurrentGun.get();
    if (!gun || wheelSteps == 0) {
        return;
    }
    const int step = ZoomStepOf(gun->vSliderValue) + (wheelSteps > 0 ? 1 : -1);
    gun->vSliderValue = SliderValueOf(Math::Clamp(step, 0, kTopZoomStep));
}

void FPSInputController::ReportMissing(const char* what) {
    if (!reported_) {
        reported_ = true;
        Log::Error(gameObject()->Path(), ": FPSInputController needs ", what);
    }
}

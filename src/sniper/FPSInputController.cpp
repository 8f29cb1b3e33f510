#include "sniper/FPSInputController.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/Pause.h"
#include "game/RunState.h"
#include "platform/OnScreenControls.h"
#include "platform/TouchInput.h"
#include "sniper/FPSController.h"
#include "sniper/Gun.h"
#include "sniper/GunHanddle.h"
#include "sniper/SniperPad.h"

using namespace engine;

void FPSInputController::Fields(FieldVisitor& visitor) {
    STATE(gunHanddle);
    STATE(FPSmotor);
    STATE(draggingSlider);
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
    if (live) {
        Input::SetPointerCaptureWanted(true);  // the window holds the pointer while play runs
    }
    game::PlayerCommand& command = game::PlayerCommand::Current();
    command.Clear();
    command.jump = Input::GetButton("Jump");
    if (live) {
        command.holdBreath = breath_.Update(game::CurrentOptions().toggleBreath,
                                            game::ActionHeld(game::Action::SniperHoldBreath),
                                            game::ActionDown(game::Action::SniperHoldBreath));
        // The on-screen look pad answers the look axes where the touch controls show.
        const game::LookSource source = platform::OnScreenControl::Shown()
                                            ? game::LookSource::Touch
                                            : game::LookSource::Desktop;
        command.look = game::ShapeLook(Vector2(platform::TouchInput::GetAxis("Mouse X"),
                                               platform::TouchInput::GetAxis("Mouse Y")),
                                       source, Zoomed(gunHanddle.get()));
        command.fireHeld = game::ActionHeld(game::Action::SniperFire) && !DraggingSlider();
        // One wheel step away from the player zooms in one step, towards the player one out.
        const float wheel = Input::mouseScrollDelta().y;
        command.zoomSteps = wheel > 0 ? 1 : wheel < 0 ? -1 : 0;
        command.scopeToggle = game::ActionDown(game::Action::SniperScope);
        command.reload = game::ActionDown(game::Action::SniperReload);
        AddSniperPadCommand(command);
    }
    player->TakeCommand(command);
    GunHanddle* holder = gunHanddle.get();
    if (!holder) {
        ReportMissing("gunHanddle (a GunHanddle on its object)");
        return;
    }
    holder->TakeCommand(command);
}

// A press that begins on the zoom slider drags it until released, and never fires.
bool FPSInputController::DraggingSlider() {
    if (platform::TouchInput::GetButtonDown("Fire1")) {
        const GunHanddle* holder = gunHanddle.get();
        const Gun* gun = holder ? holder->CurrentGun.get() : nullptr;
        draggingSlider = gun && gun->PointerOnSlider(Input::mousePosition());
    } else if (!platform::TouchInput::GetButton("Fire1")) {
        draggingSlider = false;
    }
    return draggingSlider;
}

bool FPSInputController::Zoomed(const GunHanddle* holder) {
    const Gun* gun = holder ? holder->CurrentGun.get() : nullptr;
    return gun && gun->Zooming;
}

bool FPSInputController::LookActive() const {
    return isActiveAndEnabled() && PlayRuns();
}

bool FPSInputController::PlayRuns() {
    return game::RunFlags::isgamestart && !game::GamePaused();
}

void FPSInputController::ReportMissing(const char* what) {
    if (!reported_) {
        reported_ = true;
        Log::Error(gameObject()->Path(), ": FPSInputController needs ", what);
    }
}

#include "sniper/FPSInputControllerMobile.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "game/ActionInput.h"
#include "sniper/FPSController.h"
#include "sniper/FPSInputController.h"
#include "sniper/GunHanddle.h"

using namespace engine;

void FPSInputControllerMobile::Fields(FieldVisitor& visitor) {
    STATE(gunHanddle);
    STATE(FPSmotor);
    FIELD(touchMove);
    FIELD(touchAim);
    FIELD(touchShoot);
    FIELD(touchZoom);
    FIELD(touchJump);
    FIELD(ImgButton);
    FIELD(TouchSensMult);
}

void FPSInputControllerMobile::Awake() {
    gunHanddle = GetComponent<GunHanddle>();
    FPSmotor = GetComponent<FPSController>();
}

// The areas were placed when they were made, before the scene gave them their rectangles.
void FPSInputControllerMobile::Start() {
    engine::Application::SetTargetFrameRate(60);
    for (TouchScreenVal* area : {&touchMove, &touchAim, &touchShoot, &touchZoom, &touchJump}) {
        area->Initial();
    }
}

void FPSInputControllerMobile::Update() {
    FPSController* player = FPSmotor.get();
    GunHanddle* holder = gunHanddle.get();
    if (!player || !holder) {
        if (!reported_) {
            reported_ = true;
            Log::Error(gameObject()->Path(),
                       ": FPSInputControllerMobile needs an FPSController and a GunHanddle on "
                       "its object");
        }
        return;
    }
    game::PlayerCommand& command = game::PlayerCommand::Current();
    command.Clear();
    // Read every frame, so no touch begun on a panel acts once play runs again.
    const Vector2 drag = touchAim.OnDragDirection(true);
    const bool fire = touchShoot.OnTouchPress();
    const bool zoom = touchZoom.OnTouchRelease();
    command.jump = Input::GetButton("Jump");
    if (FPSInputController::PlayRuns()) {
        // Screen y grows downwards, so an upward drag looks up.
        command.look = game::ShapeLook(Vector2(drag.x, -drag.y) * TouchSensMult,
                                       game::LookSource::Touch, FPSInputController::Zoomed(holder));
        command.fireDown = fire;
        command.zoomToggle = zoom;
    }
    player->TakeCommand(command);
    holder->TakeCommand(command);
}

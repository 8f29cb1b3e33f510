/*
 * Enables one of two input drivers on its object by whether the on-screen controls show, remembers
 * the choice in touchChosen_, and draws the touch driver's areas over the scope.
 */
#include "sniper/InputDriverChooser.h"

#include "engine/Time.h"
#include "engine/gui/GUI.h"
#include "game/RunState.h"
#include "platform/OnScreenControls.h"
#include "sniper/FPSInputController.h"
#include "sniper/FPSInputControllerMobile.h"
#include "sniper/Qk_ActionCamera.h"

using namespace engine;

namespace {

constexpr int kAboveTheScope = -1;  // GUI depth: the rifle's overlay draws at 0, beneath

}  // namespace

void InputDriverChooser::Awake() {
    Choose(platform::OnScreenControl::Shown());
}

void InputDriverChooser::Update() {
    // Acting only on a change leaves the drivers alone between changes, even if other code
    // switched one off.
    if (platform::OnScreenControl::Shown() != touchChosen_) {
        Choose(!touchChosen_);
    }
}

void InputDriverChooser::Choose(bool touchDriver) {
    touchChosen_ = touchDriver;
    // Either driver may be absent; the choice is remembered all the same.
    if (auto* touch = GetComponent<FPSInputControllerMobile>()) {
        touch->SetEnabled(touchChosen_);
    }
    if (auto* desktop = GetComponent<FPSInputController>()) {
        desktop->SetEnabled(!touchChosen_);
    }
}

void InputDriverChooser::OnGUI() {
    auto* touch = GetComponent<FPSInputControllerMobile>();
    // Asks the driver itself, not touchChosen_, so its areas also vanish when other code disables
    // it.
    if (!touch || !touch->isActiveAndEnabled() || !game::RunFlags::isgamestart ||
        Time::timeScale() == 0 || Qk_ActionCamera::HoldsTheView()) {
        return;
    }
    GUI::SetDepth(kAboveTheScope);
    for (TouchScreenVal* area : {&touch->touchAim, &touch->touchShoot, &touch->touchZoom}) {
        area->Draw();
    }
}

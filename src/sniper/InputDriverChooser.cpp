#include "sniper/InputDriverChooser.h"

#include "engine/Time.h"
#include "engine/gui/GUI.h"
#include "game/RunState.h"
#include "platform/OnScreenControls.h"
#include "sniper/FPSInputController.h"
#include "sniper/FPSInputControllerMobile.h"

using namespace engine;

namespace {

constexpr int kAboveTheScope = -1;  // GUI depth: the rifle's overlay draws at 0, beneath

}  // namespace

void InputDriverChooser::Awake() {
    touchChosen_ = platform::OnScreenControl::Shown();
    if (auto* touch = GetComponent<FPSInputControllerMobile>()) {
        touch->SetEnabled(touchChosen_);
    }
    if (auto* desktop = GetComponent<FPSInputController>()) {
        desktop->SetEnabled(!touchChosen_);
    }
}

void InputDriverChooser::OnGUI() {
    auto* touch = GetComponent<FPSInputControllerMobile>();
    if (!touch || !touch->isActiveAndEnabled() || !game::RunFlags::isgamestart ||
        Time::timeScale() == 0) {
        return;
    }
    GUI::SetDepth(kAboveTheScope);
    for (TouchScreenVal* area :
         {&touch->touchMove, &touch->touchAim, &touch->touchShoot, &touch->touchZoom}) {
        area->Draw();
    }
}

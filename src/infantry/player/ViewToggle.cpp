/*
 * Keeps two cameras in opposite enabled states from the one flag thirdPerson. Start applies its
 * initial value, and each View press outside a pause flips it and applies it again through
 * ShowView.
 */
#include "infantry/player/ViewToggle.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "game/ActionInput.h"
#include "game/Pause.h"

using namespace engine;

namespace {

constexpr const char* kShowView = "ShowView";

}  // namespace

void ViewToggle::Fields(FieldVisitor& visitor) {
    FIELD(firstPersonCamera);
    FIELD(thirdPersonCamera);
    FIELD(bodyLayer);
    STATE(thirdPerson);
}

void ViewToggle::Start() {
    ShowView();
}

void ViewToggle::Update() {
    if (game::GamePaused() || !game::ActionDown(game::Action::View)) {
        return;
    }
    thirdPerson = !thirdPerson;
    ShowView();
}

void ViewToggle::ShowView() {
    Camera* own = missing_.Require(*this, firstPersonCamera, kShowView, "firstPersonCamera");
    Camera* behind = missing_.Require(*this, thirdPersonCamera, kShowView, "thirdPersonCamera");
    if (!own || !behind) {
        return;
    }
    // The range test keeps the shift defined. Layer 8 clears bit 8 (0x100) of the mask; a layer
    // outside 0..31 leaves the mask as it is.
    if (bodyLayer >= 0 && bodyLayer < 32) {
        own->cullingMask &= ~static_cast<int>(1u << bodyLayer);
    }
    own->SetEnabled(!thirdPerson);
    behind->SetEnabled(thirdPerson);
}

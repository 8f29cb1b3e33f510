#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace app {

// The showcase scene's overlay: a title panel (under the house banner when one shows), a hint
// line and a zoom slider at the right edge, drawn with the immediate-mode GUI over the 3D view.
class ShowcaseHud final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    void OnGUI() override;

    // Designer fields
    std::string title = "LONGSHOT";
    std::string hint = "Hold your breath. Squeeze, don't pull.";
    float zoom = 4;  // the slider's value, 1 (top) .. 10 (bottom)
};

}  // namespace app

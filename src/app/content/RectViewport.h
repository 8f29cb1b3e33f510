#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace app {

// Fits the camera on its object to the object's own widget rectangle every frame, so a model
// that the camera shows over a menu (a rifle turning on its card) stays inside its picture at
// every screen shape and size.
class RectViewport final : public engine::Behaviour {
public:
    void LateUpdate() override;
};

}  // namespace app

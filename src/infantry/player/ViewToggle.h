#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"

namespace engine {
class Camera;
}  // namespace engine

// The V key switches between the soldier's own view and a view from behind it that shows its
// body and the body's clips. The first-person camera never draws the body's layer, so the
// player never looks out through the body, while the body's shadow falls in both views. It
// sits on the soldier's root; the third-person camera is a child of the root behind and above
// the head. Both cameras are tagged "MainCamera" so the one switched on is the main camera.
class ViewToggle final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Start() override;
    void Update() override;

    // Designer fields
    engine::Ref<engine::Camera> firstPersonCamera;
    engine::Ref<engine::Camera> thirdPersonCamera;
    int bodyLayer = 8;  // 0..31: the layer of the body's renderers

    // Runtime state
    bool thirdPerson = false;  // the view from behind is in use

private:
    void ShowView();

    engine::MissingReference missing_{"ViewToggle"};
};

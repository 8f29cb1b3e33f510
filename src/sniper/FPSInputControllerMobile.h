#pragma once

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Texture.h"
#include "sniper/TouchScreenVal.h"

class FPSController;
class GunHanddle;

// The phone input driver: its own touch areas for looking, firing and zooming feed the player
// controller and the gun holder each frame while play runs (the desktop driver's rule); the
// sniper does not walk off his post.
class FPSInputControllerMobile : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Runtime state: found on its own object at creation
    engine::Ref<GunHanddle> gunHanddle;
    engine::Ref<FPSController> FPSmotor;
    // Designer fields
    TouchScreenVal touchMove;   // stick area; not read: the sniper keeps to his post
    TouchScreenVal touchAim;    // drag pad: turns the view
    TouchScreenVal touchShoot;  // fires while a finger rests on it
    TouchScreenVal touchZoom;   // steps the zoom when a finger lifts off it
    TouchScreenVal touchJump;   // not consulted: jump is the platform's "Jump" button
    engine::AssetRef<engine::Texture2D> ImgButton;  // nothing reads it
    float TouchSensMult = 0.05f;                    // look per pixel of drag

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool reported_ = false;  // a missing reference is logged once
};

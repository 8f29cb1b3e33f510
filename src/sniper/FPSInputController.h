#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "game/ActionInput.h"

class FPSController;
class GunHanddle;

// The desktop and touch-kit input driver: fills the frame's player command with the look axes
// through the touch input kit (shaped by the player's options), jump, the mouse wheel's zoom
// steps and the bound actions fire, scope toggle, reload and held breath (the left and right
// buttons, R and Left Shift by default), and hands it to the player controller and the gun
// holder.
class FPSInputController : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    // Runtime state: found on its own object at creation
    engine::Ref<GunHanddle> gunHanddle;
    engine::Ref<FPSController> FPSmotor;
    bool draggingSlider = false;  // the press held now began on the rifle's zoom slider

    void Awake() override;
    void Start() override;
    void Update() override;

    // Look is live: the driver runs and the level run is playing with time going. The windowed
    // build captures the pointer while this holds and releases it for the panels.
    bool LookActive() const;
    // The level run is playing with time going: the rule both sniper drivers look, fire and
    // zoom by.
    static bool PlayRuns();
    // The rifle in hand looks through its scope: the zoomed-look ratio applies.
    static bool Zoomed(const GunHanddle* holder);

private:
    bool DraggingSlider();
    void ReportMissing(const char* what);

    bool reported_ = false;      // a missing reference is logged once
    game::HoldOrToggle breath_;  // the held breath, held or toggled as the options say
};

#pragma once

#include "engine/Vector2.h"

namespace game {

// What the player asks of a rig in one frame, filled by the live input driver (mouse and
// keyboard, touch areas, gamepad) and read by the rig's components. A driver fills it early in
// the frame, before the rig's own per-frame work, so input read this frame acts this frame.
struct PlayerCommand {
    engine::Vector2 look;      // look axes this frame: x right, y up, in "Mouse X"/"Mouse Y" units
    engine::Vector2 move;      // walk stick, each axis -1..1: x sideways right, y forwards
    bool fireHeld = false;     // the trigger is held this frame
    bool fireDown = false;     // the trigger went down this frame
    bool jump = false;         // jump is held
    bool run = false;          // run is held
    bool reload = false;       // reload went down this frame
    bool aim = false;          // aiming is held (or toggled on, by the driver's own rule)
    int zoomSteps = 0;         // zoom steps asked for this frame: + in, - out
    bool zoomToggle = false;   // the zoom toggle went down this frame
    bool scopeToggle = false;  // the scope goes off, or back on at its last zoom step (sniper)
    bool crouch = false;       // crouch went down this frame (a one-frame pulse)
    bool prone = false;        // prone went down this frame (a one-frame pulse)
    bool holdBreath = false;   // the breath is held (sniper)
    int weaponSteps = 0;       // weapons to switch through this frame: + next, - previous
    bool knife = false;        // the knife is asked for this frame (a one-frame pulse)
    bool use = false;          // use or pick up went down this frame (the soldier)
    // The gamepad's look this frame, degrees (x right, y up) before the rig's aim or zoom
    // ratio; the rig turns it into its own look units and adds it to `look`.
    engine::Vector2 lookDegrees;

    // The one command of the frame; a driver resets it with Clear before filling it.
    static PlayerCommand& Current();
    void Clear() { *this = PlayerCommand{}; }
};

}  // namespace game

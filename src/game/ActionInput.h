#pragma once

#include <string_view>

#include "engine/Vector2.h"
#include "game/Options.h"

namespace game {

// The bound keys as the input drivers read them while filling the player command.
//
// An action on its default key answers exactly as that key's input always has (its button,
// such as "Fire1", with the on-screen controls and the scenario runner's presses); on another
// key it answers that key, and the on-screen control made for the action still works.
bool ActionHeld(Action action);
bool ActionDown(Action action);
// A walking axis from two actions, -1..1 (the on-screen stick's axis of that name adds to it).
float ActionAxis(Action negative, Action positive, std::string_view axis);

// Look input as the player set it: scaled by the desktop or touch sensitivity, by the zoomed-look
// ratio while zoomed or aimed, and turned over in y when inverted.
enum class LookSource { Desktop, Touch };
engine::Vector2 ShapeLook(engine::Vector2 look, LookSource source, bool zoomed);

// A held action that the options may turn into a toggle (aim, held breath).
class HoldOrToggle {
public:
    // Whether the action is on this frame: while held, or from one press to the next.
    bool Update(bool toggles, bool held, bool wentDown);
    void Reset() { on_ = false; }

private:
    bool on_ = false;
};

}  // namespace game

#pragma once

#include "game/PlayerCommand.h"

// The first gamepad's part of the sniper post's command, added to what the keys, the mouse
// and the touch areas asked: the right stick looks, the right trigger fires, the shoulders zoom
// in (right) and out (left) by a step, the left trigger puts the scope off and back on at its
// last step, A holds the breath and X reloads. Start pauses through the level run.
// Called only while play runs.
void AddSniperPadCommand(game::PlayerCommand& command);

#pragma once

#include "engine/Preferences.h"
#include "game/Progress.h"
#include "game/RunState.h"

// What the player bought in the armory for the rifle chosen in the menu (rifle 1 until a
// choice): 0 before any purchase, up to about 1 when fully upgraded.
inline float BoughtForChosenRifle(game::UpgradeKind kind) {
    const int rifle = game::MenuChoices::GunSelected == 2 ? 2 : 1;
    return engine::Preferences::GetFloat(game::FindUpgrade(rifle, kind)->key, 0.0f);
}

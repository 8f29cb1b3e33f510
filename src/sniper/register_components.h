#pragma once

#include "engine/ComponentRegistry.h"

// Registers the sniper player's component types: controller, gun holder, input drivers,
// the bullet-follow camera and its presets.
void RegisterSniperComponents(engine::ComponentRegistry& registry);

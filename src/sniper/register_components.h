#pragma once

#include "engine/ComponentRegistry.h"

// Registers the sniper player's component types: controller, gun holder, input drivers.
void RegisterSniperComponents(engine::ComponentRegistry& registry);

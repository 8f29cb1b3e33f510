#pragma once

#include "engine/ComponentRegistry.h"

// Registers the menus' component types: the main menu, the level list and the loading,
// settings and banner components.
void RegisterMenusComponents(engine::ComponentRegistry& registry);

#pragma once

#include "engine/ComponentRegistry.h"

// Registers the level run's component types (GameManager, the targets) and the main menu's.
void RegisterRunComponents(engine::ComponentRegistry& registry);

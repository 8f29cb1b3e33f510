#pragma once

#include "engine/ComponentRegistry.h"

// Registers the level run's component types (GameManager, the targets).
void RegisterRunComponents(engine::ComponentRegistry& registry);

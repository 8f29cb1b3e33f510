#pragma once

#include "engine/ComponentRegistry.h"

// Registers the head-up display's component types: slow motion, frame counter, clip hook.
void RegisterHudComponents(engine::ComponentRegistry& registry);

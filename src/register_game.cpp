// The game's component types are registered here, one list per subsystem.

#include "engine/ComponentRegistry.h"

// Called once by the app at start-up, after the engine's own types. The subsystems add their
// lists here as their components arrive.
void RegisterGameComponents(engine::ComponentRegistry& /*registry*/) {}

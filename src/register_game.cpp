// The game's component types are registered here, one list per subsystem.

#pragma once

namespace engine {
class ComponentRegistry;
}

// The game's component types, one list per game folder. Called once by the app at start-up,
// after the engine's own types. The only place outside the app that sees every game folder.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// The scenario steps the game folders add to the runner (the sniper's aim_at). Called once by
// the app before a scenario runs.
void RegisterGameScenarioSteps();

#pragma once

// Adds the sniper scenario steps (aim_at) to the runner.
void RegisterSniperScenarioSteps();

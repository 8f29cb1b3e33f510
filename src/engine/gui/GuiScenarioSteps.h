#pragma once

namespace engine {

// Adds the scenario runner's `gui` step, {"gui": "Gun", "value": 5}: the next VerticalSlider
// that the component of that type draws returns the value, as if dragged there; the step
// runs one frame so the slider takes it. The app calls this before a scenario runs.
void RegisterGuiScenarioSteps();

}  // namespace engine

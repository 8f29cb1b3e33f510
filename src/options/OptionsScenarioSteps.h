#pragma once

// The scenario steps of the options file:
//   {"restart_options": true}      the settings are committed as at quit and read back from the
//                                  options file as the next start reads them
//   {"write_options_file": "TEXT"} the options file is replaced by TEXT, as a crash or a hand
//                                  edit may leave it (read at the next restart_options)
// Both need the run's options file (--options); without one the scenario is refused.
void RegisterOptionsScenarioSteps();

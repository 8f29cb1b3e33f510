#pragma once

#include <iosfwd>

namespace app {

// Adds the scenario step {"print": ["GameManager.islevelWin", "prefs.Score"]}: one line
// "ADDRESS = value" per address on `out`, so a run can show what it played to (the demo ends
// on the outcome and the new progress). Addresses resolve as for `expect`; a bad one stops the
// scenario as broken. `out` must outlive every scenario run.
void RegisterPrintStep(std::ostream& out);

}  // namespace app

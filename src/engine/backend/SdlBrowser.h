#pragma once

namespace engine {

// Lets Application::OpenURL open web links in the system's browser. Only interactive windowed
// play calls it; headless runs, scenarios and tests never reach a browser.
void UseSystemBrowser();

}  // namespace engine

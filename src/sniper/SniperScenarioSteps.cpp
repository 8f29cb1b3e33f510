#include "sniper/SniperScenarioSteps.h"

void RegisterSniperScenarioSteps() {}

#include "sniper/Qk_SniperManager.h"

#include "engine/Engine.h"
#include "sniper/Qk_Environment.h"
#include "sniper/Qk_Globals.h"

using namespace engine;

// Objects of a scene wake in file order, so the environment must come before the manager (or
// sit on the same object) to be found here.
void Qk_SniperManager::Awake() {
    Qk_Globals::Environment.Reset(FindObjectOfType<Qk_Environment>());
}

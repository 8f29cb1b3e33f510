/*
 * Gives a walker its own route in timed levels: Awake hands this component's waypoints to the
 * PathMover on the same object.
 */
#include "run/TimedLevelWalk.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/LevelNumbers.h"
#include "game/RunState.h"
#include "platform/PathMover.h"

using namespace engine;

void TimedLevelWalk::Fields(FieldVisitor& visitor) {
    FIELD(waypoints);
}

// Before the mover's Start, which sets out along whatever path it holds then.
void TimedLevelWalk::Awake() {
    // Either condition leaves the mover's path and mode untouched.
    if (!game::LevelNumbers::IsTimed(game::MenuChoices::LevelSelected) || waypoints.empty()) {
        return;
    }
    auto* mover = GetComponent<platform::PathMover>();
    if (!mover) {
        Log::Warning("TimedLevelWalk on ", gameObject()->Path(), ": no PathMover to walk");
        return;
    }
    // Path and mode change together.
    mover->waypoints = waypoints;
    mover->mode = platform::PathMode::PingPong;
}

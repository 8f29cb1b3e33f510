#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Vector3.h"

// Beside a walker's path mover: in timed levels the walker lingers on a path of its own,
// walked back and forth until the clock ends, instead of the path of the untimed level it
// shares its slot with. A terrorist who keeps short of his door leaves the clock to decide.
class TimedLevelWalk : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Awake() override;

    // Designer fields
    std::vector<engine::Vector3> waypoints;  // world positions; none: the untimed path stays
};

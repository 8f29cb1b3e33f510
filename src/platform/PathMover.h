#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Vector3.h"

namespace platform {

// What the walker does at the last waypoint: start again at the first, walk the path back,
// or stay there.
enum class PathMode { Loop, PingPong, Once };

}  // namespace platform

template <>
struct engine::EnumNames<platform::PathMode> {
    static constexpr std::array names{"Loop", "PingPong", "Once"};
};

namespace platform {

// Walks its object from where it stands to the first waypoint and on along the path, at a
// steady speed, turning it (about the vertical only) towards where it walks, and loops its
// walk clip on the object's Animation, if it has one. The path is a list of world positions
// in the scene file. Stop ends the walk for good: a stopped mover never walks again.
class PathMover final : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<PathMover>& operations);
    void Start() override;
    void Update() override;

    // Leaves the object where it is, facing where it faces, from now on.
    void Stop();

    bool stopped() const { return stopped_; }
    // The waypoint it walks to.
    int targetIndex() const { return target_; }
    // World metres per second over the last frame; zero when it did not move.
    engine::Vector3 velocity() const { return velocity_; }

    // Designer fields
    std::vector<engine::Vector3> waypoints;  // world positions, walked in order
    float speed = 1.5f;                      // metres per second, >= 0
    PathMode mode = PathMode::Loop;
    float turnSpeed = 360;          // degrees per second towards the walking direction; 0: at once
    std::string walkClip = "Walk";  // looped while it walks; empty plays none

private:
    void Walk(float distance);
    void NextTarget();
    void TurnTowardsTarget(float deltaTime);

    // Runtime state
    int target_ = 0;
    int step_ = 1;          // +1 forwards along the path, -1 back (ping-pong)
    bool stopped_ = false;  // by Stop
    bool arrived_ = false;  // at the end of a once path, or nowhere to go
    engine::Vector3 velocity_;
};

}  // namespace platform

/*
 * Moves an object along a list of waypoints by setting its transform directly. Each Update spends
 * the frame's distance in Walk, which asks NextTarget for a new index at every waypoint reached,
 * then derives the velocity and turns the object towards the current target. Two flags end the
 * movement: stopped_ from outside, arrived_ from the path itself.
 */
#include "platform/PathMover.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"

namespace platform {

using engine::Vector3;

void PathMover::Fields(engine::FieldVisitor& visitor) {
    FIELD(waypoints);
    FIELD(speed);
    FIELD(mode);
    FIELD(turnSpeed);
    FIELD(walkClip);
    visitor.Visit("stopped", engine::FieldRole::State, engine::MakeFieldRef(stopped_));
    visitor.Visit("targetIndex", engine::FieldRole::State, engine::MakeFieldRef(target_));
}

void PathMover::Operations(engine::OperationList<PathMover>& operations) {
    operations.Add("Stop", &PathMover::Stop);
}

void PathMover::Start() {
    if (waypoints.empty()) {
        engine::Log::Warning("PathMover on '", gameObject()->Path(),
                             "': no waypoints; it stands still");
        // Update then returns before Walk and TurnTowardsTarget, which index waypoints without a
        // check of their own.
        arrived_ = true;
        return;
    }
    engine::Animation* animation = GetComponent<engine::Animation>();
    if (stopped_ || !animation || walkClip.empty()) {
        return;
    }
    if (engine::AnimationState* walk = animation->State(walkClip)) {
        walk->wrapMode = engine::WrapMode::Loop;
    }
    animation->CrossFade(walkClip);  // an unknown clip is reported by the Animation
}

void PathMover::Update() {
    const float deltaTime = engine::Time::deltaTime();
    // Cleared first, so that each early return below leaves a velocity of zero.
    velocity_ = Vector3::zero();
    if (stopped_ || arrived_ || deltaTime <= 0) {
        return;
    }
    const Vector3 from = transform()->position();
    Walk(speed * deltaTime);
    // Measured from the real displacement, so a frame that rounds a corner reads less than speed.
    // The deltaTime check above keeps the division valid.
    velocity_ = (transform()->position() - from) / deltaTime;
    TurnTowardsTarget(deltaTime);
}

void PathMover::Stop() {
    // The animation is left alone; CivillianHit plays its death clip itself after this call.
    stopped_ = true;
    velocity_ = Vector3::zero();
}

// Uses up `distance` along the path, past as many waypoints as it reaches.
void PathMover::Walk(float distance) {
    Vector3 position = transform()->position();
    // A path whose points all coincide has no length: one lap per frame at most.
    int hopsLeft = 2 * static_cast<int>(waypoints.size()) + 1;
    while (distance > 0 && !arrived_ && hopsLeft-- > 0) {
        const Vector3 toTarget = waypoints[target_] - position;
        const float remaining = toTarget.magnitude();
        if (remaining > distance) {
            // remaining is greater than distance, which is above 0, so this never divides by zero.
            position += toTarget / remaining * distance;
            break;
        }
        position = waypoints[target_];
        // The rest carries over to the next leg: with 0.5 to go and the waypoint 0.2 away, 0.3 is
        // walked beyond it, so corners cost no time.
        distance -= remaining;
        NextTarget();
    }
    transform()->SetPosition(position);
}

void PathMover::NextTarget() {
    const int count = static_cast<int>(waypoints.size());
    // Must come before the switch: with a single point, ping-pong would step out of range in
    // either direction.
    if (count == 1) {
        arrived_ = true;
        return;
    }
    switch (mode) {
        case PathMode::Loop:
            target_ = (target_ + 1) % count;
            break;
        case PathMode::PingPong:
            // Turns round before leaving the list: with 3 points the targets run 0, 1, 2, 1, 0, 1.
            if (target_ + step_ < 0 || target_ + step_ >= count) {
                step_ = -step_;
            }
            target_ += step_;
            break;
        case PathMode::Once:
            arrived_ = target_ == count - 1;
            // The index stays on the last waypoint, so TurnTowardsTarget can still read it in the
            // frame of arrival.
            target_ += arrived_ ? 0 : 1;
            break;
    }
}

void PathMover::TurnTowardsTarget(float deltaTime) {
    Vector3 heading = waypoints[target_] - transform()->position();
    heading.y = 0;
    if (heading.sqrMagnitude() < 1e-8f) {
        return;  // on the point, or straight above or below it: keep facing as it is
    }
    const engine::Quaternion facing = engine::Quaternion::LookRotation(heading);
    transform()->SetRotation(turnSpeed > 0
                                 ? engine::Quaternion::RotateTowards(transform()->rotation(),
                                                                     facing, turnSpeed * deltaTime)
                                 : facing);
}

}  // namespace platform

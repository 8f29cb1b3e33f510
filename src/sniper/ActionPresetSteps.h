#pragma once

#include "engine/Vector3.h"

class Qk_ActionCamera;
class Qk_Bullet;

// Steps that several camera presets share.
namespace action_preset {

// The first report of a target ahead slows time a little, unless an action holds the view.
void SlowOnFirstSight(Qk_ActionCamera& camera);

// A preset that waits near the point the bullet will strike, with time almost stopped.
struct WaitAtPoint {
    engine::Vector3 placeOffset;  // m added to the struck point before the camera distance
    float waitDuration;           // s of real time from the detection
    float waitFov;                // degrees while waiting
    float hitTimeScale;           // at the hit
    float hitSlowDuration;        // s of real time
};

// Turns the camera along the shot before it is placed by distance, so "behind the point" means
// between the rifle and the target, whatever the camera looked at before.
void FaceAlongShot(Qk_ActionCamera& camera, const Qk_Bullet& bullet);

// The running detection found the target: look at the point and wait there.
void Wait(Qk_ActionCamera& camera, const WaitAtPoint& plan, const Qk_Bullet& bullet,
          engine::Vector3 point);
// The hit: a bullet that was not reported ahead still gets the camera at the point.
void Hold(Qk_ActionCamera& camera, const WaitAtPoint& plan, const Qk_Bullet& bullet,
          engine::Vector3 point);

}  // namespace action_preset

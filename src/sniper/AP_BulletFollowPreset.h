#pragma once

#include "sniper/Qk_ActionPreset.h"

// The camera flies behind the bullet once a target lies ahead, slows time hard as the target
// comes near, and holds its place at the hit while time crawls.
class AP_BulletFollowPreset : public Qk_ActionPreset {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Shoot(engine::GameObject* bullet) override;
    void FirstDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point) override;
    void TargetDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point) override;
    void TargetHited(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point) override;

    // Designer fields
    float ZoomMulti = 1;  // scales the camera's distance from the bullet or struck point, > 0

    // Runtime state
    bool detected = false;  // this preset's bullet was reported ahead of a target
};

#pragma once

#include "sniper/Qk_ActionPreset.h"

// A short slowdown: the camera jumps to look at the target the running detection found, at
// its distance, and lets time return soon.
class AP_FastHit : public Qk_ActionPreset {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Shoot(engine::GameObject* bullet) override;
    void FirstDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point) override;
    void TargetDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point) override;
    void TargetHited(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point) override;

    // Designer fields
    float ZoomMulti = 1;  // kept for scenes: this preset places the camera by Length
};

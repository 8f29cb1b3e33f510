#pragma once

#include "sniper/Qk_ActionPreset.h"

// The camera waits in front of the point the bullet will strike, looking back along the
// shot, with time almost stopped.
class AP_SlowHitPreset : public Qk_ActionPreset {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Shoot(engine::GameObject* bullet) override;
    void FirstDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point) override;
    void TargetDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point) override;
    void TargetHited(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point) override;

    // Designer fields
    float ZoomMulti = 1;  // kept for scenes: this preset places the camera by Length
};

#pragma once

#include "sniper/Qk_ActionPreset.h"

// Slow motion only: the camera moves beside the bullet and time slows, but it takes the view
// only when another action holds it already.
class AP_Slowmotion : public Qk_ActionPreset {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Shoot(engine::GameObject* bullet) override;
    void FirstDetected(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point) override;
    void TargetHited(Qk_Bullet* bullet, Qk_BulletHiter* target, engine::Vector3 point) override;

    // Designer fields
    float ZoomMulti = 1;  // scales the camera's distance from the bullet or struck point, > 0
};

#pragma once

#include "sniper/Qk_BulletHiter.h"

// The hit receiver of walls, ground and props: a hit sound, then the base effects.
class Hit_Normal : public Qk_BulletHiter {
public:
    void OnHit(engine::RaycastHit hit, Qk_Bullet* bullet) override;
};

#pragma once

#include "sniper/Qk_BulletHiter.h"

// The hit receiver of a character's body: plain damage (suffix 0).
class Hit_Body : public DamagingBulletHiter {
public:
    Hit_Body() : DamagingBulletHiter(0, 1) {}
};

#pragma once

#include "sniper/Qk_BulletHiter.h"

// The hit receiver of a character's head: triple damage, and the damage manager hears of a
// head (suffix 2). The bullet marks a head shot when it strikes a terrorist part carrying it.
class Hit_Head : public DamagingBulletHiter {
public:
    Hit_Head() : DamagingBulletHiter(2, 3) {}
};

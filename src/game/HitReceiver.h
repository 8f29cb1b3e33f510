#pragma once

#include "engine/physics/Contacts.h"

namespace game {

// A target part the sniper bullet tells directly when it strikes it: the terrorist's and the
// civilian's receivers. The bullet picks the receiver by the struck object's tag.
class HitReceiver {
public:
    // True when this hit killed the target; false for a target already dead.
    virtual bool OnHit(const engine::RaycastHit& hit) = 0;

protected:
    ~HitReceiver() = default;
};

}  // namespace game

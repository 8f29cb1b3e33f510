#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"
#include "engine/physics/Contacts.h"
#include "game/HitReceiver.h"

namespace engine {
class Animation;
}

// Hit receiver on each part of a terrorist the bullet can hit (tagged "Terrorist"): the first
// hit wins the level, stops the walk, plays the death clip and removes the terrorist 3 s later.
// Head and body each carry one; they share `anim`.
class TerroristHit : public engine::Behaviour, public game::HitReceiver {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<TerroristHit>& operations);

    // Called by the sniper bullet on the struck part; only the first call on any part of the
    // terrorist acts.
    bool OnHit(const engine::RaycastHit& hit) override;

    // Designer fields
    engine::Ref<engine::Animation> anim;    // the terrorist's root animation; carries the mover
    std::string deathanim = "death";        // clip played at death
    engine::Ref<engine::GameObject> enter;  // optional; switched off at death

    // Runtime state
    bool isdead = false;  // this terrorist has been killed (set on all its parts)

private:
    void MarkAllPartsDead();

    engine::MissingReference missing_{"TerroristHit"};
};

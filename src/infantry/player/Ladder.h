#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Vector3.h"

// A ladder: a trigger volume with a marker at its foot and one at its top. A soldier whose
// capsule enters the volume latches on; its LadderPlayer climbs from then on.
class Ladder : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<Ladder>& operations);

    // Designer fields
    engine::Ref<engine::GameObject> ladderBottom;  // marker at the foot
    engine::Ref<engine::GameObject> ladderTop;     // marker at the top

    // Runtime state
    engine::Vector3 climbDirection;  // top minus bottom, world space, not normalised

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    engine::Vector3 ClimbDirection() { return climbDirection; }

private:
    bool HasMarkers();

    engine::MissingReference missing_{"Ladder"};
};

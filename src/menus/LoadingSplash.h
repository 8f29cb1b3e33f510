#pragma once

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/MissingReference.h"
#include "engine/Object.h"
#include "engine/Transform.h"

// A loading bar that fills at a set speed; once full it asks for a gameplay break ad and loads
// the scene after the current one.
class LoadingSplash : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;

    void Update() override;

    // Designer fields
    engine::Ref<engine::Transform> loadingbar;  // object whose image is the bar
    float speed = 0;                            // percent per second

    // Runtime state
    float currentamount = 0;  // percent, 0..100 and a last step beyond

private:
    engine::MissingReference missing_{"LoadingSplash"};
};

#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Object.h"

// Switches a text object on when a clip event of the object's animation calls Enable.
class AnimationEvent : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& visitor) override;
    static void Operations(engine::OperationList<AnimationEvent>& operations);

    // Called by a clip event, by name.
    void Enable();

    // Designer fields
    engine::Ref<engine::GameObject> text;  // the object to switch on
};

#pragma once

#include "engine/Fields.h"
#include "engine/Object.h"

class Qk_Environment;

// State of the sniper mode shared across its components.
class Qk_Globals {
public:
    static void ClassFields(engine::FieldVisitor& visitor);

    // Class-wide
    static inline engine::Ref<Qk_Environment> Environment;  // wind source of new bullets
};

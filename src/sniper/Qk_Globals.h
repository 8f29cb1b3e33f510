#pragma once

#include "engine/Fields.h"
#include "engine/Object.h"

class Qk_Environment;

// The shots that landed on a target (terrorist or civilian part), for the hit marker: a count
// that grows with each one, and what the last one struck.
struct TargetHits {
    int count = 0;
    bool head = false;      // the last one struck a head
    bool civilian = false;  // the last one struck a civilian
};

// State of the sniper mode shared across its components.
class Qk_Globals {
public:
    static void ClassFields(engine::FieldVisitor& visitor);

    // Class-wide
    static inline engine::Ref<Qk_Environment> Environment;  // wind source of new bullets
    static inline TargetHits targetHits;
};

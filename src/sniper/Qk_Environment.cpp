/*
 * Hands the level's wind to whichever visitor walks the fields.
 */
#include "sniper/Qk_Environment.h"

void Qk_Environment::Fields(engine::FieldVisitor& visitor) {
    FIELD(WindSpeed);
}

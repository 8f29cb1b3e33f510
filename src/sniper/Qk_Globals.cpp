/*
 * Gives the visitor the shared wind source as state.
 */
#include "sniper/Qk_Globals.h"

#include "sniper/Qk_Environment.h"

void Qk_Globals::ClassFields(engine::FieldVisitor& visitor) {
    STATE(Environment);
}

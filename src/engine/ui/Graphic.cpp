/*
 * Exposes the designer's colour and pointer switch, leaving out the state tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/Fields.h"

namespace engine {

void Graphic::Fields(FieldVisitor& visitor) {
    FIELD(color);
    FIELD(raycastTarget);
}

}  // namespace engine

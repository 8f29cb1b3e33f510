/*
 * Visits `hidden` as runtime state, not as a designer field.
 */
#include "engine/ui/GuiOverlay.h"

#include "engine/Fields.h"

namespace engine {

void GuiOverlay::Fields(FieldVisitor& visitor) {
    STATE(hidden);
}

}  // namespace engine

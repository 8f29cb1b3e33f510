/*
 * Passes the light's designer fields to a visitor in declaration order.
 */
#include "engine/Light.h"

namespace engine {

void Light::Fields(FieldVisitor& visitor) {
    FIELD(lightType);
    FIELD(color);
    FIELD(intensity);
    FIELD(range);
    FIELD(spotAngle);
}

}  // namespace engine

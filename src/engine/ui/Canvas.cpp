#include "engine/ui/Canvas.h"

#include "engine/Fields.h"
#include "engine/Screen.h"

namespace engine {

void Canvas::Fields(FieldVisitor& visitor) {
    FIELD(sortingOrder);
    FIELD(referenceResolution);
}

float Canvas::scaleFactor() const {
    if (referenceResolution.y < 1) {
        return 1;
    }
    return static_cast<float>(Screen::height()) / referenceResolution.y;
}

}  // namespace engine

/*
 * Keeps one program-wide list of the enabled canvases, maintained by the enable and disable
 * callbacks and the destructor, and derives the screen scale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/Screen.h"

namespace engine {

void Canvas::Fields(FieldVisitor& visitor) {
    FIELD(sortingOrder);
    FIELD(referenceResolution);
}

namespace {

std::vector<Canvas*>& ActiveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Forget(Canvas* canvas) {
    std::erase(ActiveCanvases(), canvas);
}

}  // namespace

Canvas::~Canvas() {
    Forget(this);  // a scene released without callbacks skips OnDisable
}

void Canvas::OnEnable() {
    // Removing first keeps a repeated enable from listing the canvas twice.
    Forget(this);
    ActiveCanvases().push_back(this);
}

void Canvas::OnDisable() {
    Forget(this);
}

const std::vector<Canvas*>& Canvas::active() {
    return ActiveCanvases();
}

float Canvas::scaleFactor() const {
    if (referenceResolution.y < 1) {
        return 1;
    }
    // Width plays no part: 1080 pixels over a reference height of 720 gives 1.5.
    return static_cast<float>(Screen::height()) / referenceResolution.y;
}

}  // namespace engine

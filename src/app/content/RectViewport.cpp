#include "app/content/RectViewport.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

namespace app {

void RectViewport::LateUpdate() {
    auto* camera = GetComponent<engine::Camera>();
    const auto* area = GetComponent<engine::RectTransform>();
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (!camera || !area || width <= 0 || height <= 0) {
        return;
    }
    // The widget's rectangle runs down from the top; the viewport up from the bottom.
    const engine::Rect rect = area->screenRect();
    camera->viewportMin = {rect.x / width, 1 - rect.yMax() / height};
    camera->viewportMax = {rect.xMax() / width, 1 - rect.y / height};
}

}  // namespace app

#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Vector2.h"
#include "engine/ui/UiPart.h"

namespace engine {

// The root of a tree of widgets drawn over the game's view (screen-space overlay). Its
// rectangle is the whole screen; widgets under it are laid out at the reference resolution
// and scaled with the screen height, so a 1280 x 720 layout fills any screen.
class Canvas : public Behaviour, private UiPart {
public:
    // Designer fields
    int sortingOrder = 0;                    // higher is drawn later, on top
    Vector2 referenceResolution{1280, 720};  // canvas units; a height below 1: no scaling

    ~Canvas() override;
    void Fields(FieldVisitor& visitor) override;

    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit: the screen height over the reference height.
    float scaleFactor() const;

    // Every switched-on canvas, in the order they were switched on (nested ones too).
    static const std::vector<Canvas*>& active();
};

}  // namespace engine

#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/gui/Rect.h"
#include "engine/ui/UiPart.h"

namespace engine {

class GuiDrawList;
class RectTransform;

// A widget that draws something in its rectangle (Text, Image). The topmost graphic under a
// pointer decides which widgets the press reaches.
class Graphic : public Behaviour, private UiPart {
public:
    // Designer fields
    Color color = Color::white();  // multiplies the picture or is the text's colour
    bool raycastTarget = true;     // takes the pointer; false lets presses through

    void Fields(FieldVisitor& visitor) override;

    // Draws into `list` over `rect` (screen pixels), cut to `clip`; `pixelsPerUnit` scales
    // sizes given in canvas units.
    virtual void Draw(GuiDrawList& list, const Rect& rect, const Rect& clip,
                      float pixelsPerUnit) const = 0;

    // The tint a button or toggle puts on its graphic for its state (pressed, disabled),
    // multiplied with `color`; white when no widget tints it.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }

protected:
    Color DrawColor() const { return color * stateTint_; }

private:
    Color stateTint_ = Color::white();
};

}  // namespace engine

#pragma once

#include "engine/Behaviour.h"
#include "engine/ui/UiPart.h"

namespace engine {

// Lifts the widgets of its object and its children over the immediate-mode GUI: a head-up
// display (a clock, a pause button) that must stay in sight above a scope picture the GUI
// draws over the whole screen. `hidden` takes them off the screen and out of pointer hits
// without switching their objects off, so a cinematic can clear the screen while the game
// keeps its own on/off state of each widget.
class GuiOverlay : public Behaviour, private UiPart {
public:
    void Fields(FieldVisitor& visitor) override;

    // Runtime state
    bool hidden = false;
};

}  // namespace engine

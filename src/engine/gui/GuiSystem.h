#pragma once

#include "engine/Engine.h"
#include "engine/gui/GuiDrawList.h"

namespace engine {

// Runs the immediate-mode GUI inside the engine's frame: it starts each of the two OnGUI
// passes, reads the pointers once per frame and keeps what the repaint pass drew, sorted by
// depth and batched by texture, for the renderer. Headless runs add it too, so sliders and
// buttons work in scenarios. One per engine; making one starts the GUI afresh.
class GuiSystem final : public EngineSystem {
public:
    GuiSystem();

    void BeginGuiPass(GuiPass pass) override;
    void EndGuiPass(GuiPass pass) override;

    // The drawing of the latest finished repaint pass; empty before the first.
    const GuiDrawList& LastFrame() const { return lists_[1 - building_]; }

private:
    GuiDrawList lists_[2];
    int building_ = 0;  // the list the repaint pass fills; the other is LastFrame
};

}  // namespace engine

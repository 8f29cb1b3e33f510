/*
 * Alternates two draw lists: a repaint pass clears and fills one, then finishes it and swaps, so
 * LastFrame stays complete while the next is built.
 */
#include "engine/gui/GuiSystem.h"

#include "engine/gui/GUI.h"

namespace engine {

GuiSystem::GuiSystem() {
    GUI::Reset();
}

void GuiSystem::BeginGuiPass(GuiPass pass) {
    if (pass == GuiPass::Repaint) {
        lists_[building_].Clear();
    }
    GUI::BeginPass(pass, &lists_[building_]);
}

void GuiSystem::EndGuiPass(GuiPass pass) {
    GUI::EndPass();
    if (pass == GuiPass::Repaint) {
        lists_[building_].Finish();
        building_ = 1 - building_;
    }
}

}  // namespace engine

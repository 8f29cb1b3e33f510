/*
 * Enters each UI component type in the registry under a string name, in one pass with no state of
 * its own.
 */
#include "engine/register_components.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/GuiOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    // The name is a literal separate from the type, so renaming a class does not change it. A
    // component type without such a line is not registered here.
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<Text>("Text");
    registry.Register<Image>("Image");
    registry.Register<Button>("Button");
    registry.Register<Slider>("Slider");
    registry.Register<Toggle>("Toggle");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<EventTrigger>("EventTrigger");
    registry.Register<GuiOverlay>("GuiOverlay");
}

}  // namespace engine

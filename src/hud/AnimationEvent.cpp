/*
 * Registers Enable under its name so that an animation clip event can switch the text object on.
 */
#include "hud/AnimationEvent.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

using namespace engine;

namespace {
constexpr const char* kEnable = "Enable";
}

void AnimationEvent::Fields(FieldVisitor& visitor) {
    FIELD(text);
}

void AnimationEvent::Operations(OperationList<AnimationEvent>& operations) {
    operations.Add(kEnable, &AnimationEvent::Enable);
}

void AnimationEvent::Enable() {
    // With no text set, the call logs the object's path and changes nothing.
    if (!text) {
        Log::Warning("AnimationEvent on '", gameObject()->Path(), "': Enable: text is not set");
        return;
    }
    text->SetActive(true);
}

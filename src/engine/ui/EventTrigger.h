#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiCall.h"

namespace engine {

// Designer-set calls for a finger going down and lifting over a widget area. It hears the
// presses that begin on it or on any widget inside it (a scroll area hears presses on its
// buttons), and the lift of each such press wherever the finger then is.
class EventTrigger : public Behaviour {
public:
    // Designer fields
    std::vector<UiCall> pointerDown;
    std::vector<UiCall> pointerUp;

    void Fields(FieldVisitor& visitor) override;

    void OnPointerDown(const PointerEvent& event);
    void OnPointerUp(const PointerEvent& event);
};

}  // namespace engine

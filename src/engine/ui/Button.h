#pragma once

#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiCall.h"

namespace engine {

// A press area that makes its designer-set calls when a finger that pressed it lifts over it.
class Button : public Selectable {
public:
    // Designer fields
    std::vector<UiCall> onClick;

    void Fields(FieldVisitor& visitor) override;

    void OnPointerClick(const PointerEvent& event) override;
    // Makes the onClick calls now, as a click does.
    void Press();
};

}  // namespace engine

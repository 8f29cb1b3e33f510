#pragma once

#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiCall.h"

namespace engine {

template <class T>
class OperationList;

// A press area that makes its designer-set calls when a finger that pressed it lifts over it.
class Button : public Selectable {
public:
    // Designer fields
    std::vector<UiCall> onClick;

    void Fields(FieldVisitor& visitor) override;

    void OnPointerClick(const PointerEvent& event) override;
    // Makes the onClick calls now, as a click does.
    void Press();

    // "Press" for the scenario runner: a click without a finger.
    static void Operations(OperationList<Button>& operations);
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiCall.h"

namespace engine {

template <class T>
class OperationList;

// An on/off switch: a click flips it; its check mark shows while it is on.
class Toggle : public Selectable {
public:
    // Designer fields
    bool isOn = true;
    Ref<Graphic> graphic;                // the check mark, shown only while on
    std::vector<UiCall> onValueChanged;  // EventValue calls receive the new state (bool)

    void Fields(FieldVisitor& visitor) override;

    void OnPointerClick(const PointerEvent& event) override;
    // Sets the state; a change makes the onValueChanged calls. Writing isOn directly changes
    // the state silently.
    void SetIsOn(bool on);
    // Shows or hides the check mark for the state; the UI calls it every frame.
    void SyncGraphic();

    // "SetIsOn" for the scenario runner.
    static void Operations(OperationList<Toggle>& operations);
};

}  // namespace engine

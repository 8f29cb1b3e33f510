/*
 * Keeps an on/off state, its mark and its listeners in step. Clicks and the registered operation
 * both go through SetIsOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

void Toggle::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    FIELD(isOn);
    FIELD(graphic);
    FIELD(onValueChanged);
}

void Toggle::Operations(OperationList<Toggle>& operations) {
    operations.Add("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::OnPointerClick(const PointerEvent& /*event*/) {
    if (AcceptsPress()) {
        SetIsOn(!isOn);
    }
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) {
        return;
    }
    // Stored before the calls run, so a listener reads the new state, and one that sets the same
    // value again returns early.
    isOn = on;
    SyncGraphic();
    InvokeUiCalls(onValueChanged, Value{isOn}, *this, "onValueChanged");
}

void Toggle::SyncGraphic() {
    if (Graphic* mark = graphic.get(); mark && mark->enabled() != isOn) {
        mark->SetEnabled(isOn);
    }
}

}  // namespace engine

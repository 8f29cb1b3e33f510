#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Value.h"

namespace engine {

class Component;

// What a designer-set call passes to its operation.
enum class UiCallArgument {
    None,        // no argument
    Int,         // intArgument
    String,      // stringArgument
    EventValue,  // the widget's new value: a slider's float, a toggle's bool
};

template <>
struct EnumNames<UiCallArgument> {
    static constexpr std::array names{"None", "Int", "String", "EventValue"};
};

// One call that a widget event makes: an operation registered by a component type, on the
// component of that type on the target object, with an optional argument. Buttons, sliders,
// toggles and pointer events all call through this one record.
struct UiCall {
    Ref<GameObject> target;  // the object carrying the component
    std::string component;   // registered type name ("MainMenuManager"); empty: the first
                             // behaviour of the object that has the operation
    std::string operation;   // registered operation name ("MainMenu")
    UiCallArgument argument = UiCallArgument::None;
    int intArgument = 0;
    std::string stringArgument;

    void Fields(FieldVisitor& visitor) {
        FIELD(target);
        FIELD(component);
        FIELD(operation);
        FIELD(argument);
        FIELD(intArgument);
        FIELD(stringArgument);
    }
};

// Makes every call in order. A missing target, component or operation, or an argument the
// operation refuses, logs one line naming the widget and the call, and the rest still run.
// `eventValue` is what EventValue calls pass.
void InvokeUiCalls(const std::vector<UiCall>& calls, const Value& eventValue,
                   const Component& source, const char* eventName);

}  // namespace engine

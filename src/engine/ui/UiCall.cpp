/*
 * Turns call records set on a widget into operation calls on components. For each record the
 * target is resolved, then the receiving behaviour, then the argument, and the operation is called
 * by name. A step that fails logs its reason and ends that one call.
 */
#include "engine/ui/UiCall.h"

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

namespace engine {

namespace {

// The behaviour the call names: of the named type, or the first that has the operation.
Behaviour* FindReceiver(const UiCall& call, GameObject& target) {
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    // Components are tried in their order on the object, so with two of the same type the first
    // receives the call. Those that are not behaviours or have no registered type are passed over.
    for (const auto& component : target.components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        const ComponentType* type = behaviour ? registry.TypeOf(*behaviour) : nullptr;
        if (!type) {
            continue;
        }
        // A named component is matched by type name alone; whether it has the operation comes out
        // later, in CallOperation.
        const bool fits = call.component.empty() ? type->FindOperation(call.operation) != nullptr
                                                 : type->name == call.component;
        if (fits) {
            return behaviour;
        }
    }
    return nullptr;
}

std::vector<Value> ArgumentsOf(const UiCall& call, const Value& eventValue) {
    switch (call.argument) {
        case UiCallArgument::None:
            return {};
        case UiCallArgument::Int:
            return {call.intArgument};
        case UiCallArgument::String:
            return {call.stringArgument};
        case UiCallArgument::EventValue:
            return {eventValue};
    }
    return {};
}

void Invoke(const UiCall& call, const Value& eventValue, const Component& source,
            const char* eventName) {
    // The reason is appended to the source's path, the event and the call, as in "path:
    // onValueChanged call Type.Operation: no target object".
    const auto fail = [&](const auto&... why) {
        Log::Error(source.gameObject()->Path(), ": ", eventName, " call ", call.component, ".",
                   call.operation, ": ", why...);
    };
    GameObject* target = call.target.get();
    if (!target) {
        fail("no target object");
        return;
    }
    Behaviour* receiver = FindReceiver(call, *target);
    if (!receiver) {
        fail("no such component on ", target->Path());
        return;
    }
    std::string error;
    // A failure that leaves the error text empty is reported as a missing operation.
    if (!receiver->CallOperation(call.operation, ArgumentsOf(call, eventValue), &error)) {
        fail(error.empty() ? std::string("no such operation") : error);
    }
}

}  // namespace

void InvokeUiCalls(const std::vector<UiCall>& calls, const Value& eventValue,
                   const Component& source, const char* eventName) {
    // Copied first: a call may change the widget's own list (a menu rebuilding its buttons).
    const std::vector<UiCall> snapshot = calls;
    for (const UiCall& call : snapshot) {
        Invoke(call, eventValue, source, eventName);
    }
}

}  // namespace engine

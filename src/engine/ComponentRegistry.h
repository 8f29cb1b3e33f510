#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Fields.h"
#include "engine/Value.h"

namespace engine {

// One operation a component type offers by name: to buttons, timed calls, messages and the
// scenario runner alike.
struct Operation {
    std::string name;
    std::vector<std::string> parameterTypes;  // "int", "float", "bool", "string", "vector"
    // Calls it; false with `error` set when the arguments do not fit.
    std::function<bool(Component&, std::span<const Value>, std::string& error)> call;
};

namespace registry_detail {

template <class T>
struct ParameterTraits;
template <>
struct ParameterTraits<int> {
    static constexpr const char* name = "int";
};
template <>
struct ParameterTraits<float> {
    static constexpr const char* name = "float";
};
template <>
struct ParameterTraits<bool> {
    static constexpr const char* name = "bool";
};
template <>
struct ParameterTraits<std::string> {
    static constexpr const char* name = "string";
};
template <>
struct ParameterTraits<Vector3> {
    static constexpr const char* name = "vector";
};

// An int argument also fits a float parameter; nothing else converts.
template <class T>
bool Convert(const Value& value, T& out) {
    if (const T* exact = std::get_if<T>(&value)) {
        out = *exact;
        return true;
    }
    if constexpr (std::is_same_v<T, float>) {
        if (const int* whole = std::get_if<int>(&value)) {
            out = static_cast<float>(*whole);
            return true;
        }
    }
    return false;
}

template <class T>
using Plain = std::remove_cvref_t<T>;

}  // namespace registry_detail

// Collects the named operations of component type T in its `static void Operations(
// OperationList<T>& operations)`: `operations.Add("LetGo", &GameManager::LetGo);`.
// A method returning Coroutine is started as a routine of the component.
template <class T>
class OperationList {
public:
    template <class Result, class... Params>
    void Add(std::string name, Result (T::*method)(Params...)) {
        using namespace registry_detail;
        Operation operation;
        operation.name = std::move(name);
        (operation.parameterTypes.push_back(ParameterTraits<Plain<Params>>::name), ...);
        operation.call = [method](Component& component, std::span<const Value> args,
                                  std::string& error) {
            return CallWith<Result, Plain<Params>...>(static_cast<T&>(component), method, args,
                                                      error, std::index_sequence_for<Params...>{});
        };
        operations.push_back(std::move(operation));
    }

    std::vector<Operation> operations;

private:
    template <class Result, class... Params, class Method, size_t... Index>
    static bool CallWith(T& self, Method method, std::span<const Value> args, std::string& error,
                         std::index_sequence<Index...>) {
        using namespace registry_detail;
        if (args.size() != sizeof...(Params)) {
            error = "takes " + std::to_string(sizeof...(Params)) + " argument(s), given " +
                    std::to_string(args.size());
            return false;
        }
        std::tuple<Params...> converted;
        bool fits = (Convert(args[Index], std::get<Index>(converted)) && ...);
        if (!fits) {
            error = "arguments do not fit (" + Describe<Params...>() + ")";
            return false;
        }
        if constexpr (std::is_same_v<Result, Coroutine>) {
            self.StartCoroutine((self.*method)(std::get<Index>(converted)...));
        } else {
            (self.*method)(std::get<Index>(converted)...);
        }
        return true;
    }

    template <class... Params>
    static std::string Describe() {
        std::string text;
        ((text +=
          (text.empty() ? "" : ", ") + std::string(registry_detail::ParameterTraits<Params>::name)),
         ...);
        return text;
    }
};

// What the engine knows of one registered component type.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(FieldVisitor&)> classFields;  // empty when it has no class-wide fields
    std::unordered_map<std::string, Operation> operations;

    const Operation* FindOperation(std::string_view operation) const;
};

// The component types the loader, Instantiate and the runner know by name. Each subsystem
// registers its types in an explicit list (register_components.cpp).
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    void Register(std::string name) {
        ComponentClass::Of<T>();  // learns T's passes before the loader makes any
        ComponentType entry;
        entry.name = name;
        entry.type = typeid(T);
        entry.create = [] { return std::make_unique<T>(); };
        if constexpr (requires(FieldVisitor & visitor) { T::ClassFields(visitor); }) {
            entry.classFields = [](FieldVisitor& visitor) { T::ClassFields(visitor); };
        }
        if constexpr (requires(OperationList<T> & list) { T::Operations(list); }) {
            OperationList<T> list;
            T::Operations(list);
            for (Operation& operation : list.operations) {
                entry.operations.emplace(operation.name, std::move(operation));
            }
        }
        Add(std::move(entry));
    }

    // Class-wide fields of something that is not a component (a service).
    void RegisterClassFields(std::string name, std::function<void(FieldVisitor&)> classFields);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    const ComponentType* TypeOf(const Component& component) const;
    std::vector<const ComponentType*> All() const;

private:
    void Add(ComponentType entry);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

// Registers the engine's own component types (Transform, ...).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"

namespace engine {

// What the engine knows of one concrete component class, found once when a component is
// attached. A lookup by type compares records instead of casting every component, and asks a
// class whether it derives from a base only the first time.
class ComponentClass {
public:
    // The record of exactly T.
    template <class T>
    static ComponentClass& Of();
    // The record of the class `component` really is.
    static ComponentClass& Of(const Component& component);

    // Whether this class is a T; the first question for each T is answered by `instance`.
    template <class T>
    bool IsA(const Component& instance);

private:
    static ComponentClass& Find(std::type_index type);

    explicit ComponentClass(size_t index) : index_(index) {}

    size_t index_;             // place in the table of classes, a key for IsA answers
    std::vector<int8_t> isA_;  // by class index: -1 not asked yet, 0 no, 1 yes
};

template <class T>
ComponentClass& ComponentClass::Of() {
    static ComponentClass& record = Find(typeid(T));
    return record;
}

template <class T>
bool ComponentClass::IsA([[maybe_unused]] const Component& instance) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return true;  // every component is a Component
    } else {
        const size_t wanted = Of<T>().index_;
        if (wanted >= isA_.size()) {
            isA_.resize(wanted + 1, -1);
        }
        if (isA_[wanted] < 0) {
            isA_[wanted] = dynamic_cast<const T*>(&instance) != nullptr ? 1 : 0;
        }
        return isA_[wanted] == 1;
    }
}

// `component` as a T, or null: one compare when it is exactly a T, else the class's cached
// answer, so only a real match to a base of another branch (an interface) pays for a cast.
template <class T>
T* ComponentCast(Component* component) {
    if (!component) {
        return nullptr;
    }
    ComponentClass* own = component->componentClass();
    if (!own) {
        return dynamic_cast<T*>(component);  // not attached yet
    }
    constexpr bool kDowncast = std::is_base_of_v<Component, T> && requires(Component * base) {
        static_cast<T*>(base);
    };
    if constexpr (kDowncast) {
        if (own == &ComponentClass::Of<T>()) {
            return static_cast<T*>(component);
        }
    }
    if (!own->IsA<T>(*component)) {
        return nullptr;
    }
    if constexpr (kDowncast) {
        return static_cast<T*>(component);
    } else {
        return dynamic_cast<T*>(component);
    }
}

template <class T>
const T* ComponentCast(const Component* component) {
    return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace engine

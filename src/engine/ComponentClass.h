#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Behaviour;

// The per-frame callbacks the scene calls pass by pass. A behaviour is walked only in the
// passes whose callback its class defines.
enum class Pass : uint8_t { FixedUpdate, Update, LateUpdate, OnGUI };
inline constexpr size_t kPassCount = 4;

// What the engine knows of one concrete component class, found once when a component is
// attached. A lookup by type compares records instead of casting every component, and asks a
// class whether it derives from a base only the first time.
class ComponentClass {
public:
    // The record of exactly T; its passes are read from T's declarations.
    template <class T>
    static ComponentClass& Of();
    // The record of the class `component` really is. A class first met here, with no T to
    // read, is walked in every pass, which calls nothing that is not there.
    static ComponentClass& Of(const Component& component);

    // Whether this class is a T; the first question for each T is answered by `instance`.
    template <class T>
    bool IsA(const Component& instance);
    bool Defines(Pass pass) const { return (passes_ & PassBit(pass)) != 0; }

private:
    static constexpr unsigned kAllPasses = (1u << kPassCount) - 1;
    static constexpr unsigned PassBit(Pass pass) { return 1u << static_cast<unsigned>(pass); }
    template <class T>
    static constexpr unsigned DefinedPasses();
    static ComponentClass& Find(std::type_index type);
    // The kept answer to whether this class is a `base`: -1 not asked yet, 0 no, 1 yes.
    int8_t& AnswerFor(const ComponentClass& base);

    explicit ComponentClass(size_t index) : index_(index) {}

    size_t index_;                  // place in the table of classes, a key for IsA answers
    unsigned passes_ = kAllPasses;  // bits of Pass
    std::vector<int8_t> isA_;       // by class index: -1 not asked yet, 0 no, 1 yes
};

// The callback is still Behaviour's own empty one. A name that T hides, overloads or makes
// private reads as defined, so such a class stays in the pass.
template <class T>
concept KeepsFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
template <class T>
concept KeepsUpdate = std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
template <class T>
concept KeepsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
template <class T>
concept KeepsOnGUI = std::is_same_v<decltype(&T::OnGUI), void (Behaviour::*)()>;

template <class T>
constexpr unsigned ComponentClass::DefinedPasses() {
    return (KeepsFixedUpdate<T> ? 0 : PassBit(Pass::FixedUpdate)) |
           (KeepsUpdate<T> ? 0 : PassBit(Pass::Update)) |
           (KeepsLateUpdate<T> ? 0 : PassBit(Pass::LateUpdate)) |
           (KeepsOnGUI<T> ? 0 : PassBit(Pass::OnGUI));
}

template <class T>
ComponentClass& ComponentClass::Of() {
    static ComponentClass& record = []() -> ComponentClass& {
        ComponentClass& found = Find(typeid(T));
        found.passes_ = DefinedPasses<T>();
        return found;
    }();
    return record;
}

template <class T>
bool ComponentClass::IsA([[maybe_unused]] const Component& instance) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return true;  // every component is a Component
    } else {
        int8_t& answer = AnswerFor(Of<T>());
        if (answer < 0) {
            answer = dynamic_cast<const T*>(&instance) != nullptr ? 1 : 0;
        }
        return answer == 1;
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

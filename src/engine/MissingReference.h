#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;

// Tells about a designer reference that a step of a component needs but finds unset: one log
// line naming the object, component, operation and field, once per operation and field for the
// component's life, so a per-frame step does not flood the log. The owner keeps one as a member,
// made with its type's name.
class MissingReference {
public:
    explicit MissingReference(std::string_view ownerType) : ownerType_(ownerType) {}

    // Logs "<Type> on '<path>': <operation>: <field> is not set" the first time for this pair.
    void Report(const Component& owner, std::string_view operation, std::string_view field);

    // The target of a designer reference, or null after Report.
    template <class T>
    T* Require(const Component& owner, const Ref<T>& reference, std::string_view operation,
               std::string_view field) {
        if (T* target = reference.get()) {
            return target;
        }
        Report(owner, operation, field);
        return nullptr;
    }

    // The target at `index` of a list of references, or null after Report (a short list and an
    // unset element alike).
    template <class T>
    T* Element(const Component& owner, const std::vector<Ref<T>>& list, size_t index,
               std::string_view operation, std::string_view field) {
        if (index < list.size() && list[index]) {
            return list[index].get();
        }
        Report(owner, operation, std::string(field) + "[" + std::to_string(index) + "]");
        return nullptr;
    }

    // Lines written so far; read by tests.
    size_t count() const { return reported_.size(); }

private:
    std::string ownerType_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine

#pragma once

#include <set>
#include <string>
#include <string_view>

namespace engine {
class Component;
}

// Tells about a designer reference that a step of a level-run component needs but finds
// unset: one log line naming the object, component, operation and field, once per operation
// and field for the component's life, so a per-frame step does not flood the log.
class MissingReference {
public:
    // Logs "<Type> on '<path>': <operation>: <field> is not set" the first time for this pair.
    void Report(const engine::Component& owner, std::string_view type, std::string_view operation,
                std::string_view field);

    // Lines written so far; read by tests.
    size_t count() const { return reported_.size(); }

private:
    std::set<std::string, std::less<>> reported_;
};

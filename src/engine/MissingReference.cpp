/*
 * Records each operation and field pair before logging, so a repeated report ends at the set
 * insertion.
 */
#include "engine/MissingReference.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

void MissingReference::Report(const Component& owner, std::string_view operation,
                              std::string_view field) {
    // Operation "Fire" and field "target" give the key "Fire/target".
    std::string key = std::string(operation) + '/' + std::string(field);
    if (!reported_.insert(key).second) {
        return;
    }
    Log::Warning(ownerType_, " on '", owner.gameObject()->Path(), "': ", operation, ": ", field,
                 " is not set");
}

}  // namespace engine

/*
 * Logs unset references, dropping repeats through a set of keys.
 */
#include "run/MissingReference.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

void MissingReference::Report(const engine::Component& owner, std::string_view type,
                              std::string_view operation, std::string_view field) {
    // Type and owner are not in the key: two components sharing an instance would silence each
    // other.
    std::string key = std::string(operation) + '/' + std::string(field);
    if (!reported_.insert(key).second) {
        return;
    }
    engine::Log::Warning(type, " on '", owner.gameObject()->Path(), "': ", operation, ": ", field,
                         " is not set");
}

/*
 * Holds the component types known to the engine and finds them by name or by C++ class. types_
 * owns the entries, and both maps point into it. Entries are added but not removed here, so
 * pointers handed out stay valid as long as the registry.
 */
#include "engine/ComponentRegistry.h"

#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine {

const Operation* ComponentType::FindOperation(std::string_view operation) const {
    const auto found = operations.find(std::string(operation));
    return found == operations.end() ? nullptr : &found->second;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(ComponentType entry) {
    if (byName_.contains(entry.name)) {
        return;  // registering the same list twice (tests, a second engine) changes nothing
    }
    // Each entry has its own allocation, so its address survives types_ growing.
    types_.push_back(std::make_unique<ComponentType>(std::move(entry)));
    ComponentType* type = types_.back().get();
    byName_[type->name] = type;
    // An entry typed void stands for no component class and can be found by name only.
    if (type->type != typeid(void)) {
        byType_[type->type] = type;
    }
}

void ComponentRegistry::RegisterClassFields(std::string name,
                                            std::function<void(FieldVisitor&)> classFields) {
    ComponentType entry;
    entry.name = std::move(name);
    entry.classFields = std::move(classFields);
    Add(std::move(entry));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto found = byName_.find(std::string(name));
    return found == byName_.end() ? nullptr : found->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    const auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
    // typeid gives the object's real class and the match is exact: a subclass that is not
    // registered itself yields null, even if its base is registered.
    return Find(std::type_index(typeid(component)));
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> all;
    for (const auto& type : types_) {
        all.push_back(type.get());
    }
    return all;
}

}  // namespace engine

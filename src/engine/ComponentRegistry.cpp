#include "engine/ComponentRegistry.h"

#include "engine/Camera.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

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
    types_.push_back(std::make_unique<ComponentType>(std::move(entry)));
    ComponentType* type = types_.back().get();
    byName_[type->name] = type;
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
    return Find(std::type_index(typeid(component)));
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> all;
    for (const auto& type : types_) {
        all.push_back(type.get());
    }
    return all;
}

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Transform>("Transform");
    registry.Register<Animation>("Animation");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<CharacterController>("CharacterController");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<Text>("Text");
    registry.Register<Image>("Image");
    registry.Register<Button>("Button");
    registry.Register<Slider>("Slider");
    registry.Register<Toggle>("Toggle");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<EventTrigger>("EventTrigger");
}

}  // namespace engine

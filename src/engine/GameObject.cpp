/*
 * Keeps one node of a scene in step with its ancestors, owns its components and passes messages to
 * them by operation name. The effective on/off state is cached in activeInHierarchy_: SetActive
 * changes only the object's own switch, then RefreshHierarchyState recomputes the cache, tells the
 * scene about a change and goes down to the children. Each child reads its parent's cached flag,
 * so parents must be refreshed first. Components enter through Attach, which hands behaviours on
 * to the scene. Messages go through DeliverMessage, whose count lets the two send methods decide
 * whether to log a missing receiver.
 */
#include "engine/GameObject.h"

#include <unordered_set>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

// The transform is built here without Attach, so it is the first entry of components_; that list
// owns it and transform_ only points at it.
GameObject::GameObject(Scene* scene, std::string name) : name(std::move(name)), scene_(scene) {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform->gameObject_ = this;
    transform->class_ = &ComponentClass::Of<Transform>();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
}

void GameObject::SetLayer(int layer) {
    // An out-of-range layer is logged and the old one stays.
    if (layer < 0 || layer > 31) {
        Log::Warning(Path(), ": layer ", layer, " ignored (layers are 0 to 31)");
        return;
    }
    layer_ = layer;
}

// Under an inactive parent only activeSelf_ changes; the refresh then finds the same effective
// state and stops.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshHierarchyState();
}

bool GameObject::ShouldBeActiveInHierarchy() const {
    if (!activeSelf_ || heldBack_ || isTemplate_) {
        return false;
    }
    Transform* parent = transform_->parent();
    return parent == nullptr || parent->gameObject()->activeInHierarchy_;
}

void GameObject::RefreshHierarchyState() {
    const bool active = ShouldBeActiveInHierarchy();
    if (active == activeInHierarchy_) {
        return;  // nothing changes below either
    }
    // Stored before the scene is told, because callbacks and the children's own checks read this
    // flag.
    activeInHierarchy_ = active;
    if (active) {
        scene_->ObjectActivated(*this);
    } else {
        scene_->ObjectDeactivated(*this);
    }
    // Callbacks may reparent or switch things; walk a copy and let each child decide.
    const std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) {
        child->gameObject()->RefreshHierarchyState();
    }
}

// Takes ownership. AddComponent has already set class_; a component handed in directly gets it
// here.
void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    if (!component->class_) {
        component->class_ = &ComponentClass::Of(*component);
    }
    Component* raw = component.get();
    components_.push_back(std::move(component));
    // Registering comes last, since Awake and OnEnable may run inside it and need the owner and
    // the list entry in place.
    if (auto* behaviour = ComponentCast<Behaviour>(raw)) {
        scene_->Register(*behaviour);
    }
}

namespace {

// A handler answers a message when it takes no parameter (the argument is dropped) or exactly
// one that the argument fits; a handler of another shape is not a receiver of that message.
bool Answers(const Operation& operation, const Value& argument) {
    if (operation.parameterTypes.empty()) {
        return true;
    }
    // An empty argument cannot fill a parameter, so only handlers without parameters answer it.
    if (operation.parameterTypes.size() != 1 || std::holds_alternative<std::monostate>(argument)) {
        return false;
    }
    const std::string_view wanted = operation.parameterTypes.front();
    const std::string_view given = ValueTypeName(argument);
    // An int argument fits a float parameter, but a float does not fit an int one.
    return wanted == given || (wanted == "float" && given == "int");
}

}  // namespace

// Returns how many handlers ran successfully; an inactive object delivers to none.
int GameObject::DeliverMessage(std::string_view message, const Value& argument) {
    if (!activeInHierarchy_) {
        return 0;
    }
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    // Handlers may add components; take the receivers first.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& component : components_) {
        if (auto* behaviour = ComponentCast<Behaviour>(component.get())) {
            const ComponentType* type = registry.TypeOf(*behaviour);
            const Operation* operation = type ? type->FindOperation(message) : nullptr;
            if (operation && Answers(*operation, argument)) {
                receivers.emplace_back(behaviour);
            }
        }
    }
    int delivered = 0;
    for (const Ref<Behaviour>& receiver : receivers) {
        // An earlier handler may have removed this receiver, so each Ref is tested just before
        // use.
        if (!receiver) {
            continue;
        }
        const Operation* operation = registry.TypeOf(*receiver)->FindOperation(message);
        std::vector<Value> args;
        if (!operation->parameterTypes.empty()) {
            args.push_back(argument);
        }
        std::string error;
        if (operation->call(*receiver, args, error)) {
            ++delivered;
        }
    }
    return delivered;
}

void GameObject::SendMessage(std::string_view message, const Value& argument,
                             bool requireReceiver) {
    if (DeliverMessage(message, argument) == 0 && requireReceiver) {
        Log::Error(Path(), ": message ", message, " has no receiver");
    }
}

void GameObject::SendMessageUpwards(std::string_view message, const Value& argument,
                                    bool requireReceiver) {
    // The walk does not stop at the first receiver: counts from the object and all its ancestors
    // are added, and inactive ones add 0.
    int delivered = 0;
    for (Transform* node = transform_; node; node = node->parent()) {
        delivered += node->gameObject()->DeliverMessage(message, argument);
    }
    if (delivered == 0 && requireReceiver) {
        Log::Error(Path(), ": message ", message, " has no receiver here or above");
    }
}

GameObject* GameObject::Find(std::string_view pathOrName) {
    return SceneManager::GetActiveScene().FindPath(pathOrName);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return SceneManager::GetActiveScene().FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return SceneManager::GetActiveScene().FindAllWithTag(tag);
}

std::string GameObject::Path() const {
    std::string path = name;
    for (Transform* node = transform_->parent(); node; node = node->parent()) {
        path = node->gameObject()->name + "/" + path;
    }
    return path;
}

}  // namespace engine

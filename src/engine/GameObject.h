#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentClass.h"
#include "engine/Object.h"
#include "engine/Value.h"

namespace engine {

class Scene;
class Transform;

// A named node of a scene: tag, layer, on/off state, a transform and components in order.
// Objects are made by a Scene (CreateObject, the loader, Instantiate) and owned by it.
class GameObject final : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    // Designer data.
    std::string name;
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Switching: OnDisable/OnEnable run at once for every component whose hierarchy state
    // changes; the first activation runs Awake.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return isTemplate_; }
    // Marked for destruction at the end of this frame (it still answers until then).
    bool destroyRequested() const { return destroyRequested_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Adds a component; on an active object its Awake and OnEnable run inside the call.
    template <class T>
    T* AddComponent() {
        auto component = std::make_unique<T>();
        component->class_ = &ComponentClass::Of<T>();
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    void Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first from this object; inactive children only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    // Calls the operation `message` on every behaviour of this object (and, upwards, of its
    // ancestors) that registers it. With requireReceiver, finding none logs an error.
    void SendMessage(std::string_view message, const Value& argument = {},
                     bool requireReceiver = true);
    void SendMessageUpwards(std::string_view message, const Value& argument = {},
                            bool requireReceiver = true);

    // Lookups in the active scene, over active objects.
    static GameObject* Find(std::string_view pathOrName);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // "Level1/Player/Main Camera" from the scene root.
    std::string Path() const;

private:
    friend class Scene;
    friend class Transform;

    // Walks this object and its descendants depth first, parents before children.
    template <class Visit>
    void ForEachInTree(bool includeInactive, Visit&& visit) const;
    int DeliverMessage(std::string_view message, const Value& argument);
    bool ShouldBeActiveInHierarchy() const;
    void RefreshHierarchyState();

    Scene* scene_;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool heldBack_ = false;  // being built or being destroyed: inactive with its subtree
    bool destroyRequested_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/Transform.h"

namespace engine {

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (T* typed = ComponentCast<T>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (T* typed = ComponentCast<T>(component.get())) {
            found.push_back(typed);
        }
    }
    return found;
}

template <class Visit>
void GameObject::ForEachInTree(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    if (!visit(*this)) {
        return;
    }
    for (Transform* child : transform_->children()) {
        child->gameObject()->ForEachInTree(includeInactive, visit);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInTree(includeInactive, [&](const GameObject& object) {
        if (!found) {
            found = object.GetComponent<T>();
        }
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    ForEachInTree(includeInactive, [&](const GameObject& object) {
        for (T* component : object.GetComponents<T>()) {
            found.push_back(component);
        }
        return true;
    });
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* node = transform_; node; node = node->parent()) {
        if (T* found = node->gameObject()->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

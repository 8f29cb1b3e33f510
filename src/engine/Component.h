#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class ComponentClass;
class FieldVisitor;
class GameObject;
class Transform;

// Anything attached to a GameObject. Plain components (colliders, cameras, transforms) have
// no per-frame callbacks; Behaviour adds them.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Declares the designer fields and readable state, once, for the loader, Instantiate and
    // the scenario runner (see engine/Fields.h).
    virtual void Fields(FieldVisitor& visitor);

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The record of this component's class, which lookups by type compare; null until attached.
    ComponentClass* componentClass() const { return class_; }

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    ComponentClass* class_ = nullptr;
};

}  // namespace engine

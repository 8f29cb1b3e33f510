#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Scheduler.h"
#include "engine/Vector3.h"

namespace engine {

// The objects of one loaded scene, their per-frame dispatch and their delayed work.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Releases everything without callbacks; Unload runs them first.
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // Making objects. A held-back object and its subtree stay inactive in the hierarchy, so
    // no Awake runs while a loader or Instantiate is still filling in fields; Release then
    // activates the tree in order.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateHeldObject(std::string name);
    void Release(GameObject& heldRoot);
    void ReleaseAll();
    // Templates live apart: never active, never found by lookups, only cloned.
    GameObject* CreateTemplate(std::string name);

    // Deep copy of an object tree with its components' designer fields; references into the
    // copied tree point at the copies. The clone keeps the original's on/off state and, when
    // active, has run Awake and OnEnable before this returns.
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original);

    // Destruction happens at the end of the frame; a delay counts game time first.
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    void DestroyAtEndOfFrame(Object& objectOrComponent);

    // Lookups over active objects unless told otherwise.
    std::vector<GameObject*> roots() const;
    GameObject* FindPath(std::string_view path, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Every live object, templates excluded, in creation order.
    std::vector<GameObject*> objects() const;
    size_t objectCount() const { return objects_.size(); }

    Scheduler& scheduler() { return scheduler_; }

    // The frame, called by the engine in this order.
    void RunPendingStarts();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void OnGUI();
    void FlushDestroyed();
    // The behaviour whose OnGUI runs now, null outside OnGUI: the GUI keeps each component's
    // controls and layout apart by it.
    static Behaviour* onGuiBehaviour() { return onGuiBehaviour_; }
    // Switches everything off and destroys it with callbacks (scene change, quit).
    void Unload();

private:
    friend class GameObject;
    friend class Behaviour;

    // Engine hooks called by GameObject and Behaviour.
    void Register(Behaviour& behaviour);
    bool Wake(Behaviour& behaviour);  // false when it switched its object off
    void BecameLive(Behaviour& behaviour);
    void ObjectActivated(GameObject& object);
    void ObjectDeactivated(GameObject& object);

    struct CloneMap;
    GameObject* NewObject(std::string name, bool held, bool isTemplate);
    GameObject* CloneTree(const GameObject& original, Transform* parent, CloneMap& map);
    template <class Call>
    void Dispatch(Pass pass, Call&& call);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void RemoveFromDispatch(Behaviour& behaviour);
    void ForgetBehaviours();

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Behaviour*> behaviours_;  // creation order; null when gone
    // Per pass, the behaviours whose class defines its callback, in creation order; null when gone.
    std::array<std::vector<Behaviour*>, kPassCount> passes_;
    std::vector<Ref<Behaviour>> pendingStarts_;  // live but not yet started
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    bool removedBehaviours_ = false;
    Scheduler scheduler_;
    static inline Behaviour* onGuiBehaviour_ = nullptr;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& object : objects_) {
        if (includeInactive || object->activeInHierarchy()) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
        if (includeInactive || object->activeInHierarchy()) {
            for (T* component : object->GetComponents<T>()) {
                found.push_back(component);
            }
        }
    }
    return found;
}

}  // namespace engine

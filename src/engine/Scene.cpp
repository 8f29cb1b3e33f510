/*
 * Runs the life of a scene's objects: creating and cloning them, waking and disabling their
 * behaviours, dispatching the frame callbacks and freeing what was destroyed. Objects are owned by
 * objects_ or templates_, while behaviours_ and the pass lists hold bare pointers, and a behaviour
 * stores its own index into them so that removal can null its slot at once. Waking goes from
 * Register or ObjectActivated through Wake to BecameLive, which queues a start; Dispatch skips a
 * behaviour until RunPendingStarts has started it. Undelayed destruction requests wait in two
 * queues until FlushDestroyed carries them out and closes the gaps in the lists.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Marks a behaviour's place in a list that a pass may be walking as empty; the list closes up
// at the end of the frame.
bool MarkGone(std::vector<Behaviour*>& list, size_t index, const Behaviour& behaviour) {
    // The index alone is not enough: Register sets no pass index for a callback the class does not
    // define, so the slot may belong to another behaviour. Comparing pointers leaves that slot
    // alone, and a second removal finds null and returns false.
    if (index < list.size() && list[index] == &behaviour) {
        list[index] = nullptr;
        return true;
    }
    return false;
}

// Removes the nulls and renumbers what is left, with placeOf giving the stored index to rewrite.
// [A, null, C] becomes [A, C] and C's index drops from 2 to 1; without that, a later MarkGone for
// C would miss its slot.
template <class PlaceOf>
void CloseUp(std::vector<Behaviour*>& list, PlaceOf&& placeOf) {
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) {
        placeOf(*list[i]) = i;
    }
}

}  // namespace

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
    scheduler_.scene = this;
}

Scene::~Scene() {
    // No callbacks here: routines and references die with their objects.
    scheduler_.Clear();
    // The lists go before the objects, so no bare pointer outlives the behaviour it names.
    ForgetBehaviours();
    objects_.clear();
    templates_.clear();
}

// Sets the flags before anything refreshes the object's state. The returned pointer stays good
// while the vectors grow, because they move the unique_ptr and not the object.
GameObject* Scene::NewObject(std::string name, bool held, bool isTemplate) {
    auto object = std::make_unique<GameObject>(this, std::move(name));
    object->heldBack_ = held;
    object->isTemplate_ = isTemplate;
    GameObject* raw = object.get();
    (isTemplate ? templates_ : objects_).push_back(std::move(object));
    return raw;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    GameObject* object = NewObject(std::move(name), false, false);
    if (parent) {
        object->transform()->SetParent(parent, false);
    } else {
        // A root has no SetParent call to pass through, so its state is refreshed here.
        object->RefreshHierarchyState();
    }
    return object;
}

GameObject* Scene::CreateHeldObject(std::string name) {
    return NewObject(std::move(name), true, false);
}

GameObject* Scene::CreateTemplate(std::string name) {
    return NewObject(std::move(name), false, true);
}

void Scene::Release(GameObject& heldRoot) {
    // The flag has to drop first, since the refresh that follows is what activates the tree.
    heldRoot.heldBack_ = false;
    heldRoot.RefreshHierarchyState();
}

void Scene::ReleaseAll() {
    // Collected before any release, because releasing runs Awake, which may create objects and so
    // reallocate objects_ under the loop. The Ref is tested again below in case an earlier release
    // did away with the object.
    std::vector<Ref<GameObject>> held;
    for (const auto& object : objects_) {
        if (object->heldBack_) {
            held.emplace_back(object.get());
        }
    }
    for (const Ref<GameObject>& object : held) {
        if (object) {
            Release(*object);
        }
    }
}

// Engine hooks -----------------------------------------------------------------------------

void Scene::Register(Behaviour& behaviour) {
    // The index is the size before the push: with three behaviours listed, the fourth gets 3. All
    // lists are filled even when the object is inactive; Dispatch filters on the live and started
    // flags instead.
    behaviour.dispatchIndex_ = behaviours_.size();
    behaviours_.push_back(&behaviour);
    const ComponentClass& type = *behaviour.componentClass();
    for (size_t pass = 0; pass < kPassCount; ++pass) {
        if (type.Defines(static_cast<Pass>(pass))) {
            behaviour.passIndex_[pass] = passes_[pass].size();
            passes_[pass].push_back(&behaviour);
        }
    }
    GameObject& object = *behaviour.gameObject();
    // On an inactive object the behaviour stays asleep until ObjectActivated reaches it.
    if (object.activeInHierarchy()) {
        Wake(behaviour);
    }
}

bool Scene::Wake(Behaviour& behaviour) {
    GameObject& object = *behaviour.gameObject();
    if (!behaviour.awoken_) {
        // Set before the call, so an Awake that switches its object off and on again does not run
        // a second time.
        behaviour.awoken_ = true;
        behaviour.Awake();
        if (!object.activeInHierarchy()) {
            return false;  // Awake switched its object off
        }
    }
    // Awake runs for a disabled behaviour too, but OnEnable does not. The live check prevents a
    // second OnEnable when the behaviour already became live during its own Awake.
    if (behaviour.enabled_ && !behaviour.callbacksLive_) {
        BecameLive(behaviour);
    }
    return object.activeInHierarchy();
}

void Scene::BecameLive(Behaviour& behaviour) {
    behaviour.callbacksLive_ = true;
    if (!behaviour.started_) {
        // Switching off and on before the first start queues the behaviour twice; RunPendingStarts
        // checks started_, so Start still runs once.
        pendingStarts_.emplace_back(&behaviour);
    }
    behaviour.OnEnable();
}

void Scene::ObjectActivated(GameObject& object) {
    // By index: an Awake may add components, which then wake inside AddComponent.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        auto* behaviour = ComponentCast<Behaviour>(object.components_[i].get());
        // Once a callback has switched the object off, the remaining components must not wake;
        // they get their turn at the next activation.
        if (behaviour && !Wake(*behaviour)) {
            return;
        }
    }
}

void Scene::ObjectDeactivated(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        auto* behaviour = ComponentCast<Behaviour>(object.components_[i].get());
        if (!behaviour) {
            continue;
        }
        // Coroutines stop for each behaviour here, live or not, before OnDisable runs.
        behaviour->StopAllCoroutines();
        if (behaviour->callbacksLive_) {
            // Cleared before the callback so that an OnDisable which leads back here is not called
            // again. awoken_ and started_ stay set, so a later activation brings OnEnable but no
            // second Awake or Start.
            behaviour->callbacksLive_ = false;
            behaviour->OnDisable();
        }
    }
}

// Cloning --------------------------------------------------------------------------------------

struct Scene::CloneMap {
    // Keyed by the original object, transform or component, so Instantiate can swap a reference of
    // any of these kinds for its copy.
    std::unordered_map<const Object*, Object*> copies;
    std::vector<Component*> clonedComponents;
};

GameObject* Scene::CloneTree(const GameObject& original, Transform* parent, CloneMap& map) {
    // The root is held back, so the whole copy stays asleep until every field is in place.
    GameObject* copy = NewObject(original.name, parent == nullptr, false);
    copy->SetTag(original.tag());
    copy->SetLayer(original.layer());
    copy->activeSelf_ = original.activeSelf();
    Transform* transform = copy->transform();
    if (parent) {
        transform->SetParent(parent, false);
    }
    const Transform* source = original.transform();
    transform->SetLocalPosition(source->localPosition());
    transform->SetLocalRotation(source->localRotation());
    transform->SetLocalScale(source->localScale());
    map.copies[&original] = copy;
    map.copies[source] = transform;

    const ComponentRegistry& registry = ComponentRegistry::Instance();
    for (const auto& component : original.components()) {
        // NewObject already gave the copy its transform; its local values were copied above.
        if (component.get() == source) {
            continue;
        }
        const ComponentType* type = registry.TypeOf(*component);
        if (!type) {
            // The skipped component gets no entry in the map, so references to it are not
            // redirected to the copy.
            Log::Warning(original.Path(), ": a component of an unregistered type is not copied");
            continue;
        }
        std::unique_ptr<Component> clone = type->create();
        CopyDesignerFields(*clone, *component);
        if (auto* from = ComponentCast<Behaviour>(component.get())) {
            static_cast<Behaviour&>(*clone).enabled_ = from->enabled();  // the same class
        }
        // Both records are made while clone still holds the component; after the move into Attach
        // it would be null.
        map.copies[component.get()] = clone.get();
        map.clonedComponents.push_back(clone.get());
        copy->Attach(std::move(clone));
    }
    // Parents are copied before their children, and siblings in order, so the copies enter
    // objects_ in tree order.
    for (Transform* child : source->children()) {
        CloneTree(*child->gameObject(), transform, map);
    }
    return copy;
}

GameObject* Scene::Instantiate(const GameObject& original) {
    // The copy becomes a root at the original's world pose, even when the original itself has a
    // parent.
    const Transform* source = original.transform();
    return Instantiate(original, source->position(), source->rotation());
}

GameObject* Scene::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    // Works in a fixed order: copy the tree, redirect references, place the root, release it.
    // Redirecting needs the full map, since a component may refer to a part of the tree that is
    // copied later.
    CloneMap map;
    GameObject* root = CloneTree(original, nullptr, map);
    for (Component* component : map.clonedComponents) {
        ForEachDesignerReference(*component, [&](const ReferenceField& reference) {
            // A reference to a sibling in the tree finds that sibling's copy. A null reference or
            // one to something outside the tree is not in the map and stays as it was copied.
            const auto copy = map.copies.find(reference.get(reference.target));
            if (copy != map.copies.end()) {
                reference.setDirect(reference.target, copy->second);
            }
        });
    }
    // Parent first, because the pose is given in world space and has to be worked out under the
    // final parent. A null parent leaves the copy a root.
    root->transform()->SetParent(parent, false);
    root->transform()->SetPositionAndRotation(position, rotation);
    // Comes last, so Awake and OnEnable already see the final references, parent and pose.
    Release(*root);
    return root;
}

// Destruction ----------------------------------------------------------------------------------

void Scene::Destroy(GameObject& object, float delay) {
    if (delay > 0) {
        // At game time 12 a delay of 2.5 gives a deadline of 14.5. The object is not marked as
        // requested, so an undelayed Destroy in the meantime still goes through.
        scheduler_.ScheduleDestroy(object, scheduler_.gameTime + delay);
        return;
    }
    if (object.destroyRequested_) {
        return;
    }
    // The whole tree is marked but only its root is queued, so a later undelayed Destroy of one of
    // its children is ignored: the child goes with the tree.
    object.ForEachInTree(true, [](const GameObject& node) {
        const_cast<GameObject&>(node).destroyRequested_ = true;
        return true;
    });
    destroyObjects_.emplace_back(&object);
}

void Scene::Destroy(Component& component, float delay) {
    if (&component == component.transform()) {
        Log::Warning(component.gameObject()->Path(),
                     ": a transform goes only with its object; destroy the object instead");
        return;
    }
    if (delay > 0) {
        scheduler_.ScheduleDestroy(component, scheduler_.gameTime + delay);
        return;
    }
    // The same component may be queued twice; the Ref test in FlushDestroyed skips the entry whose
    // component is already gone.
    destroyComponents_.emplace_back(&component);
}

void Scene::DestroyAtEndOfFrame(Object& target) {
    // A target that is neither an object nor a component is ignored.
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        Destroy(*object);
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        Destroy(*component);
    }
}

void Scene::RemoveFromDispatch(Behaviour& behaviour) {
    // A registered behaviour is in behaviours_ whatever callbacks its class defines, so this one
    // list decides whether FlushDestroyed has to close up all of them.
    if (MarkGone(behaviours_, behaviour.dispatchIndex_, behaviour)) {
        removedBehaviours_ = true;
    }
    for (size_t pass = 0; pass < kPassCount; ++pass) {
        MarkGone(passes_[pass], behaviour.passIndex_[pass], behaviour);
    }
    // Cancelled before the behaviour is freed, so its scheduled tasks do not outlast it.
    for (const TaskId id : behaviour.tasks_) {
        scheduler_.Cancel(id);
    }
    behaviour.tasks_.clear();
}

void Scene::DestroyNow(Component& component) {
    GameObject& object = *component.gameObject();
    if (auto* behaviour = ComponentCast<Behaviour>(&component)) {
        if (behaviour->callbacksLive_) {
            behaviour->callbacksLive_ = false;
            behaviour->OnDisable();
        }
        // A behaviour that never woke gets no OnDestroy, to match the Awake it never had.
        if (behaviour->awoken_) {
            behaviour->OnDestroy();
        }
        RemoveFromDispatch(*behaviour);
    }
    // This frees the component, so it comes last; the object was looked up beforehand because the
    // component can no longer be asked.
    std::erase_if(object.components_, [&](const auto& c) { return c.get() == &component; });
}

void Scene::DestroyNow(GameObject& object) {
    // Switch the tree off first (OnDisable, routines end), then OnDestroy, then free it.
    object.heldBack_ = true;
    object.RefreshHierarchyState();
    std::vector<GameObject*> tree;
    object.ForEachInTree(true, [&](const GameObject& node) {
        tree.push_back(const_cast<GameObject*>(&node));
        return true;
    });
    for (GameObject* node : tree) {
        // Callbacks run for the whole tree before any object in it is freed, so an OnDestroy can
        // still reach its parent, children and siblings.
        for (const auto& component : node->components_) {
            if (auto* behaviour = ComponentCast<Behaviour>(component.get())) {
                if (behaviour->awoken_) {
                    behaviour->OnDestroy();
                }
                RemoveFromDispatch(*behaviour);
            }
        }
    }
    // The parent survives and would otherwise keep a pointer to a freed transform among its
    // children.
    if (Transform* parent = object.transform()->parent()) {
        std::erase(parent->children_, object.transform());
        object.transform()->parent_ = nullptr;
    }
    // The set lets a single pass over objects_ remove the whole tree, instead of one search per
    // node.
    std::unordered_set<const GameObject*> dying(tree.begin(), tree.end());
    std::erase_if(objects_, [&](const auto& o) { return dying.contains(o.get()); });
}

void Scene::FlushDestroyed() {
    // OnDestroy may ask for more destruction; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The queue is moved out first because callbacks may push new requests while the batch is
        // walked; those are taken up by the next round of the outer loop.
        std::vector<Ref<Component>> components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (const Ref<Component>& component : components) {
            if (component) {
                DestroyNow(*component);
            }
        }
        std::vector<Ref<GameObject>> objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (const Ref<GameObject>& object : objects) {
            // Empty when an earlier entry already freed this object, for instance as part of a
            // larger tree.
            if (object) {
                DestroyNow(*object);
            }
        }
    }
    // Indices may shift here because this runs after the frame's passes, when no Dispatch is
    // walking a list.
    if (removedBehaviours_) {
        CloseUp(behaviours_,
                [](Behaviour& behaviour) -> size_t& { return behaviour.dispatchIndex_; });
        for (size_t pass = 0; pass < kPassCount; ++pass) {
            CloseUp(passes_[pass],
                    [pass](Behaviour& behaviour) -> size_t& { return behaviour.passIndex_[pass]; });
        }
        removedBehaviours_ = false;
    }
}

void Scene::Unload() {
    // Switching the roots off gives live behaviours their OnDisable across the scene before the
    // first OnDestroy below.
    for (GameObject* root : roots()) {
        root->heldBack_ = true;
        root->RefreshHierarchyState();
    }
    for (Behaviour* behaviour : behaviours_) {
        if (behaviour && behaviour->awoken_) {
            behaviour->OnDestroy();
        }
    }
    // Delayed work, queues and bare pointers are dropped before the objects are freed. Requests
    // made by the callbacks above are dropped too, as everything goes anyway.
    scheduler_.Clear();
    destroyObjects_.clear();
    destroyComponents_.clear();
    pendingStarts_.clear();
    ForgetBehaviours();
    objects_.clear();
    templates_.clear();
}

// Dispatch -------------------------------------------------------------------------------------

template <class Call>
void Scene::Dispatch(Pass pass, Call&& call) {
    // Behaviours added during the pass join the next one; removed ones are only marked.
    std::vector<Behaviour*>& members = passes_[static_cast<size_t>(pass)];
    const size_t count = members.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = members[i];
        // Checked at the moment of the call, so a behaviour disabled by an earlier one in the same
        // pass is skipped. One that became live since the last RunPendingStarts also waits.
        if (behaviour && behaviour->callbacksLive_ && behaviour->started_) {
            call(*behaviour);
        }
    }
}

void Scene::ForgetBehaviours() {
    behaviours_.clear();
    for (std::vector<Behaviour*>& members : passes_) {
        members.clear();
    }
}

void Scene::RunPendingStarts() {
    // Behaviours that become live during a Start go into the emptied queue and start on the next
    // call.
    std::vector<Ref<Behaviour>> batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (const Ref<Behaviour>& behaviour : batch) {
        // One that was switched off meanwhile is dropped without loss: started_ is still false, so
        // BecameLive queues it again.
        if (behaviour && !behaviour->started_ && behaviour->callbacksLive_) {
            behaviour->started_ = true;
            behaviour->Start();
        }
    }
}

void Scene::FixedUpdate() {
    Dispatch(Pass::FixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
}

void Scene::Update() {
    Dispatch(Pass::Update, [](Behaviour& b) { b.Update(); });
}

void Scene::LateUpdate() {
    Dispatch(Pass::LateUpdate, [](Behaviour& b) { b.LateUpdate(); });
}

void Scene::OnGUI() {
    Dispatch(Pass::OnGUI, [](Behaviour& b) {
        onGuiBehaviour_ = &b;
        b.OnGUI();
    });
    onGuiBehaviour_ = nullptr;
}

// Lookups --------------------------------------------------------------------------------------

std::vector<GameObject*> Scene::roots() const {
    // Returns a snapshot, including inactive and held roots, so Unload can run callbacks that add
    // or reparent objects while it walks the result.
    std::vector<GameObject*> found;
    for (const auto& object : objects_) {
        if (!object->transform()->parent()) {
            found.push_back(object.get());
        }
    }
    return found;
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> found;
    found.reserve(objects_.size());
    for (const auto& object : objects_) {
        found.push_back(object.get());
    }
    return found;
}

GameObject* Scene::FindPath(std::string_view path, bool includeInactive) const {
    // For "UI/Panel/Title" the first part is "UI" and "Panel/Title" is searched below that root.
    // If that fails, the search moves on to the next root named "UI". Without a slash, an object
    // at any depth matches by name alone.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& object : objects_) {
        const bool visible = includeInactive || object->activeInHierarchy();
        if (slash == std::string_view::npos) {
            if (visible && object->name == path) {
                return object.get();
            }
            continue;
        }
        if (object->transform()->parent() || object->name != first) {
            continue;
        }
        Transform* found = object->transform()->Find(path.substr(slash + 1));
        if (found && (includeInactive || found->gameObject()->activeInHierarchy())) {
            return found->gameObject();
        }
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        // Walks in creation order, so among several active objects with the tag the oldest is
        // returned.
        if (object->activeInHierarchy() && object->CompareTag(tag)) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_) {
        if (object->activeInHierarchy() && object->CompareTag(tag)) {
            found.push_back(object.get());
        }
    }
    return found;
}

}  // namespace engine

#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentClass.h"
#include "engine/Coroutine.h"
#include "engine/Scheduler.h"
#include "engine/Value.h"

namespace engine {

class Collider;
struct Collision;
struct ControllerColliderHit;

// A component with per-frame callbacks. The engine calls them in this order each frame:
// FixedUpdate (zero or more fixed steps, each followed by the physics step and its trigger
// and collision callbacks), Update, due timed calls and routines, LateUpdate, OnGUI (layout
// and repaint passes). Awake runs once when the object first becomes active; OnEnable then
// and at every re-activation; Start once before the first Update or FixedUpdate.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Callbacks, in call order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, after each physics step (also on disabled components).
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

    // Timed calls of an operation this component's type registers under `name`, after
    // `seconds` of game time. They survive the object being switched off; destruction ends them.
    void Invoke(std::string_view name, float seconds);
    void InvokeRepeating(std::string_view name, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Runs the routine's first step now; switching the object off ends it.
    void StartCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // Calls an operation this component's type registers; false when it has none of that
    // name or the arguments do not fit (`error` then says why).
    bool CallOperation(std::string_view name, const std::vector<Value>& args, std::string* error);

private:
    friend class Scene;
    friend class Scheduler;

    bool enabled_ = true;
    // Engine bookkeeping, kept here so the per-frame loops touch one object only.
    bool awoken_ = false;
    bool started_ = false;
    bool callbacksLive_ = false;  // enabled, active in hierarchy and OnEnable has run
    size_t dispatchIndex_ = 0;    // place in the scene's list of behaviours
    std::array<size_t, kPassCount> passIndex_{};  // place in each pass the class defines
    std::vector<TaskId> tasks_;   // this behaviour's timed calls and routines

    Scheduler* scheduler() const;
    void ForgetFinishedTasks();
};

}  // namespace engine

/*
 * Switches a component on and off and keeps track of the timed calls and routines it has started.
 * The work itself waits in the scene's scheduler, while tasks_ holds the ids that the cancel and
 * query methods walk. Finished ids are dropped whenever something is scheduled or cancelled, which
 * keeps the list from growing. Operations are found by name through the registry entry of the
 * object's real class. Scheduling needs a behaviour that is attached to an object in a scene.
 */
#include "engine/Behaviour.h"

#include <set>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {
namespace {

// An unknown operation name is reported once per type and name, not every frame.
void ReportUnknownOnce(const Behaviour& behaviour, std::string_view what, std::string_view name) {
    static std::set<std::string> reported;
    const ComponentType* type = ComponentRegistry::Instance().TypeOf(behaviour);
    const std::string typeName = type ? type->name : "an unregistered component";
    // insert() reports true only for a new key such as "Door.Open", so repeats stay silent.
    if (reported.insert(typeName + "." + std::string(name)).second) {
        Log::Error(behaviour.gameObject()->Path(), ": ", what, " ", name, ": ", typeName,
                   " has no operation of that name");
    }
}

}  // namespace

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    GameObject* object = gameObject();
    // Only the flag changes on an inactive object or before Awake; no callback runs from here.
    if (!object || !object->activeInHierarchy() || !awoken_) {
        return;
    }
    if (enabled) {
        object->scene()->BecameLive(*this);
    } else if (callbacksLive_) {
        // Lowered before the callback, so the state is already right if OnDisable reaches back
        // into the engine.
        callbacksLive_ = false;
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

Scheduler* Behaviour::scheduler() const {
    return gameObject() ? &gameObject()->scene()->scheduler() : nullptr;
}

void Behaviour::ForgetFinishedTasks() {
    Scheduler* tasks = scheduler();
    std::erase_if(tasks_, [&](TaskId id) { return !tasks->IsPending(id); });
}

void Behaviour::Invoke(std::string_view name, float seconds) {
    InvokeRepeating(name, seconds, 0);
}

void Behaviour::InvokeRepeating(std::string_view name, float seconds, float repeatRate) {
    const ComponentType* type = ComponentRegistry::Instance().TypeOf(*this);
    // Checked when scheduling, so a misspelt name is reported at the call and nothing is queued.
    if (!type || !type->FindOperation(name)) {
        ReportUnknownOnce(*this, "timed call", name);
        return;
    }
    Scheduler* tasks = scheduler();
    ForgetFinishedTasks();
    // The due time is absolute: 2 seconds asked for at game time 12.5 falls due at 14.5.
    tasks_.push_back(
        tasks->ScheduleInvoke(*this, std::string(name), tasks->gameTime + seconds, repeatRate));
}

void Behaviour::CancelInvoke() {
    Scheduler* tasks = scheduler();
    // Ids are erased only after the loop, by ForgetFinishedTasks; erasing them here would
    // invalidate the iteration.
    for (TaskId id : tasks_) {
        if (!tasks->IsRoutine(id)) {
            tasks->Cancel(id);
        }
    }
    ForgetFinishedTasks();
}

void Behaviour::CancelInvoke(std::string_view name) {
    Scheduler* tasks = scheduler();
    for (TaskId id : tasks_) {
        if (tasks->IsInvokeOf(id, name)) {
            tasks->Cancel(id);
        }
    }
    ForgetFinishedTasks();
}

bool Behaviour::IsInvoking(std::string_view name) const {
    const Scheduler* tasks = scheduler();
    for (TaskId id : tasks_) {
        // tasks_ may still hold calls that have finished, so a matching name alone is not enough.
        if (tasks->IsInvokeOf(id, name) && tasks->IsPending(id)) {
            return true;
        }
    }
    return false;
}

void Behaviour::StartCoroutine(Coroutine routine) {
    // Release hands over ownership: from here the handle must be destroyed or passed to the
    // scheduler.
    Coroutine::Handle handle = routine.Release();
    if (!handle) {
        return;
    }
    if (!gameObject()->activeInHierarchy()) {
        Log::Warning(gameObject()->Path(), ": a routine cannot start on an object that is off");
        handle.destroy();
        return;
    }
    ForgetFinishedTasks();
    const TaskId id = scheduler()->StartRoutine(*this, handle);
    // The first step runs inside StartRoutine, so a routine that never waits is already over and
    // its id is not kept.
    if (scheduler()->IsPending(id)) {
        tasks_.push_back(id);
    }
}

void Behaviour::StopAllCoroutines() {
    Scheduler* tasks = scheduler();
    for (TaskId id : tasks_) {
        if (tasks->IsRoutine(id)) {
            tasks->Cancel(id);
        }
    }
    ForgetFinishedTasks();
}

bool Behaviour::CallOperation(std::string_view name, const std::vector<Value>& args,
                              std::string* error) {
    const ComponentType* type = ComponentRegistry::Instance().TypeOf(*this);
    const Operation* operation = type ? type->FindOperation(name) : nullptr;
    std::string reason;
    if (!operation) {
        // With no operation found the reason is written here; otherwise the operation's own call
        // fills it in.
        reason = (type ? type->name : std::string("this component")) + " has no operation " +
                 std::string(name);
    } else if (operation->call(*this, args, reason)) {
        return true;
    }
    if (error) {
        *error = reason;
    }
    return false;
}

}  // namespace engine

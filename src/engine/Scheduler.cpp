/*
 * Runs timed calls, routines and delayed destroys from a table of reusable slots. Scheduling fills
 * a slot and queues its id on the game heap, the real heap or the next-frame list; RunDue stores
 * the new clocks, gathers the ids that are due and passes them to Run. The queues hold ids, not
 * pointers, so a cancelled task leaves its entry behind and Live rejects it later. Code called
 * while a task runs can schedule more and move the table, so a Task reference must not be kept
 * across such a call.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Assert.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

Scheduler::~Scheduler() {
    Clear();
}

// A reused slot keeps the generation Free left in it, so the new id differs from the ids of
// earlier tenants.
TaskId Scheduler::Allocate(Kind kind) {
    uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<uint32_t>(tasks_.size());
        tasks_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Task& task = tasks_[slot];
    task.kind = kind;
    task.live = true;
    ++liveCount_;
    return TaskId{slot, task.generation};
}

void Scheduler::Free(TaskId id) {
    // A second free would put the slot on the free list twice and hand it to two tasks.
    if (!LONGSHOT_ASSERT(Live(id) != nullptr, "a task freed twice")) {
        return;
    }
    Task& task = tasks_[id.slot];
    Coroutine::Handle routine = task.routine;
    // The raised generation makes old ids stale: once slot 3 of generation 0 is freed, the slot
    // holds generation 1 and Live({3, 0}) returns null.
    const uint32_t generation = task.generation + 1;
    task = Task{};
    task.generation = generation;
    freeSlots_.push_back(id.slot);
    --liveCount_;
    // Destroying the frame runs the routine's destructors, which may schedule more work.
    if (routine) {
        routine.destroy();
    }
}

Scheduler::Task* Scheduler::Live(TaskId id) {
    if (id.slot >= tasks_.size()) {
        return nullptr;
    }
    Task& task = tasks_[id.slot];
    return task.live && task.generation == id.generation ? &task : nullptr;
}

const Scheduler::Task* Scheduler::Live(TaskId id) const {
    return const_cast<Scheduler*>(this)->Live(id);
}

void Scheduler::Push(std::vector<Due>& heap, double due, TaskId id) {
    // The sequence number breaks ties between equal due times. Later orders the heap so that its
    // front is the earliest item.
    heap.push_back(Due{due, nextSequence_++, id});
    std::push_heap(heap.begin(), heap.end(), Later{});
}

TaskId Scheduler::ScheduleInvoke(Behaviour& owner, std::string operation, double due,
                                 double repeatRate) {
    const TaskId id = Allocate(Kind::Invoke);
    Task& task = tasks_[id.slot];
    task.owner.Reset(&owner);
    task.operation = std::move(operation);
    task.repeatRate = repeatRate;
    Push(gameHeap_, due, id);
    return id;
}

TaskId Scheduler::StartRoutine(Behaviour& owner, Coroutine::Handle routine) {
    const TaskId id = Allocate(Kind::Routine);
    tasks_[id.slot].owner.Reset(&owner);
    tasks_[id.slot].routine = routine;
    // The first step runs before the id is returned, so a routine that finishes without waiting
    // yields an id that is already stale.
    StepRoutine(id);
    return id;
}

void Scheduler::ScheduleDestroy(Object& target, double due) {
    const TaskId id = Allocate(Kind::Destroy);
    tasks_[id.slot].destroyTarget.Reset(&target);
    Push(gameHeap_, due, id);
}

void Scheduler::Cancel(TaskId id) {
    Task* task = Live(id);
    if (!task) {
        return;
    }
    // Destroying a coroutine that is still running is undefined behaviour, so a routine cancelled
    // from inside its own step is just marked here.
    if (task->stepping) {
        task->cancelRequested = true;  // freed once its step returns
        return;
    }
    Free(id);
}

bool Scheduler::IsPending(TaskId id) const {
    const Task* task = Live(id);
    // A routine cancelled during its step still holds its slot, but already counts as ended.
    return task && !task->cancelRequested;
}

bool Scheduler::IsInvokeOf(TaskId id, std::string_view operation) const {
    const Task* task = Live(id);
    return task && task->kind == Kind::Invoke && task->operation == operation;
}

bool Scheduler::IsRoutine(TaskId id) const {
    const Task* task = Live(id);
    return task && task->kind == Kind::Routine;
}

void Scheduler::StepRoutine(TaskId id) {
    Coroutine::Handle routine = tasks_[id.slot].routine;
    tasks_[id.slot].stepping = true;
    routine.resume();
    // The step may have started other routines, so the task table may have moved.
    Task& task = tasks_[id.slot];
    task.stepping = false;
    if (routine.done() || task.cancelRequested) {
        Free(id);
        return;
    }
    const CoroutineWait wait = routine.promise().wait;
    switch (wait.kind) {
        case CoroutineWait::Kind::NextFrame:
            // The frame number is stored with the id: a routine that yields in frame 10 is passed
            // over while the frame is still 10 and resumes in 11 or later.
            nextFrame_.push_back(NextFrameEntry{frame, id});
            break;
        case CoroutineWait::Kind::GameSeconds:
            // Counts from the clock of the latest RunDue: at game time 2.0 a wait of 0.5 falls due
            // at 2.5.
            Push(gameHeap_, gameTime + wait.seconds, id);
            break;
        case CoroutineWait::Kind::RealSeconds:
            Push(realHeap_, realTime + wait.seconds, id);
            break;
    }
}

void Scheduler::PopDue(std::vector<Due>& heap, double clock, uint64_t sequenceLimit,
                       std::vector<std::pair<TaskId, double>>& out) {
    // Clocks are sums of frame times and waits are single precision; the slack keeps a wait
    // of exactly n frames from slipping to n + 1 by rounding.
    constexpr double kSlack = 1e-5;
    while (!heap.empty() && heap.front().due <= clock + kSlack &&
           heap.front().sequence < sequenceLimit) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        const Due due = heap.back();
        heap.pop_back();
        // Entries of cancelled tasks are dropped here, which spares Cancel a search through the
        // heap.
        if (Live(due.id)) {
            out.emplace_back(due.id, due.due);
        }
    }
}

void Scheduler::RunDue(double gameClock, double realClock, uint64_t frameNumber) {
    gameTime = gameClock;
    realTime = realClock;
    frame = frameNumber;
    // Items pushed during this pass get this number or a higher one and wait for the next pass.
    // Without the limit, a zero-second real-time wait made by a game-clock item could run again in
    // the same pass.
    const uint64_t sequenceLimit = nextSequence_;

    std::vector<TaskId> ready;
    std::vector<NextFrameEntry> waiting;
    for (const NextFrameEntry& entry : nextFrame_) {
        if (entry.frameScheduled < frameNumber) {
            ready.push_back(entry.id);
        } else {
            waiting.push_back(entry);
        }
    }
    // The list is replaced before anything runs, because StepRoutine appends to it when a routine
    // waits for the next frame again.
    nextFrame_ = std::move(waiting);
    for (TaskId id : ready) {
        Run(id, gameClock);
    }

    // Due items are collected before the first one runs, since running them pushes onto the same
    // heaps.
    std::vector<std::pair<TaskId, double>> due;
    PopDue(gameHeap_, gameClock, sequenceLimit, due);
    for (auto [id, dueTime] : due) {
        Run(id, dueTime);
    }
    due.clear();
    PopDue(realHeap_, realClock, sequenceLimit, due);
    for (auto [id, dueTime] : due) {
        Run(id, dueTime);
    }
}

void Scheduler::Run(TaskId id, double dueTime) {
    Task* task = Live(id);
    if (!task) {
        return;  // cancelled by an earlier item of this pass
    }
    switch (task->kind) {
        case Kind::Routine:
            // A routine whose owner is gone is destroyed without taking another step.
            if (task->owner) {
                StepRoutine(id);
            } else {
                Free(id);
            }
            return;
        case Kind::Destroy: {
            // The target is read first because Free resets the task.
            Object* target = task->destroyTarget.get();
            Free(id);
            if (target) {
                scene->DestroyAtEndOfFrame(*target);
            }
            return;
        }
        case Kind::Invoke: {
            Behaviour* owner = task->owner.get();
            // Copied because Free clears the task's string and the call itself may move the table.
            const std::string operation = task->operation;
            if (owner && task->repeatRate > 0) {
                // The next due time counts from the planned one, not from the clock, so repeats
                // don't drift: due at 1.0 with a rate of 0.5 and run at 1.02, the call is next due
                // at 1.5. Queuing it before the call lets the operation cancel its own repeat.
                // After a long frame it catches up by one call per pass.
                Push(gameHeap_, dueTime + task->repeatRate, id);
            } else {
                // A one-shot call is freed before it runs, so its id is no longer pending inside
                // the operation.
                Free(id);
            }
            if (owner) {
                std::string error;
                if (!owner->CallOperation(operation, {}, &error)) {
                    Log::Error(owner->gameObject()->Path(), ": timed call ", operation, ": ",
                               error);
                }
            }
            return;
        }
    }
}

void Scheduler::Clear() {
    for (uint32_t slot = 0; slot < tasks_.size(); ++slot) {
        if (tasks_[slot].live) {
            // Goes through Free so that suspended routines are destroyed and generations rise,
            // which keeps ids from before the clear stale when their slots are reused.
            Free(TaskId{slot, tasks_[slot].generation});
        }
    }
    gameHeap_.clear();
    realHeap_.clear();
    nextFrame_.clear();
}

}  // namespace engine

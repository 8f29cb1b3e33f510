#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"

namespace engine {

class Behaviour;
class Scene;

// Names one timed call or routine; stale once it has finished or been cancelled.
struct TaskId {
    uint32_t slot = 0;
    uint32_t generation = 0;
};

// Timed calls, routines and delayed destroys of one scene. Each pending item sits in a
// binary heap ordered by due time and then by scheduling order, so scheduling costs
// O(log n) and items due at the same moment run in the order they were scheduled.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    TaskId ScheduleInvoke(Behaviour& owner, std::string operation, double due, double repeatRate);
    // Takes the routine and runs its first step at once.
    TaskId StartRoutine(Behaviour& owner, Coroutine::Handle routine);
    void ScheduleDestroy(Object& target, double due);

    // Ends a timed call or routine; harmless when it already ended.
    void Cancel(TaskId id);
    bool IsPending(TaskId id) const;
    bool IsInvokeOf(TaskId id, std::string_view operation) const;
    bool IsRoutine(TaskId id) const;

    // The resumption pass of a frame: runs what fell due by these clocks and was scheduled
    // before the pass began. Routines waiting for the next frame run in any later frame.
    void RunDue(double gameTime, double realTime, uint64_t frame);

    // Drops everything, destroying suspended routines (scene unload).
    void Clear();
    size_t pendingCount() const { return liveCount_; }

    // The game clock that waits and invokes count from; set by the engine each frame.
    double gameTime = 0;
    double realTime = 0;
    uint64_t frame = 0;
    Scene* scene = nullptr;  // where delayed destroys are carried out

private:
    enum class Kind : uint8_t { Invoke, Routine, Destroy };
    struct Task {
        Kind kind = Kind::Invoke;
        uint32_t generation = 0;
        bool live = false;
        bool stepping = false;         // its routine step is running now
        bool cancelRequested = false;  // cancelled while its own step runs
        Ref<Behaviour> owner;
        Ref<Object> destroyTarget;
        std::string operation;
        double repeatRate = 0;
        Coroutine::Handle routine;
    };
    struct Due {
        double due;
        uint64_t sequence;
        TaskId id;
    };
    struct NextFrameEntry {
        uint64_t frameScheduled;
        TaskId id;
    };
    struct Later {
        bool operator()(const Due& a, const Due& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };

    TaskId Allocate(Kind kind);
    void Free(TaskId id);
    Task* Live(TaskId id);
    const Task* Live(TaskId id) const;
    void Push(std::vector<Due>& heap, double due, TaskId id);
    void PopDue(std::vector<Due>& heap, double clock, uint64_t sequenceLimit,
                std::vector<std::pair<TaskId, double>>& out);
    void Run(TaskId id, double dueTime);
    void StepRoutine(TaskId id);

    std::vector<Task> tasks_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Due> gameHeap_;
    std::vector<Due> realHeap_;
    std::vector<NextFrameEntry> nextFrame_;
    uint64_t nextSequence_ = 0;
    size_t liveCount_ = 0;
};

}  // namespace engine

#pragma once
// Keeps the running routines and resumes them at the right moment of the frame.
// Invariant: a routine is resumed at most once per pass; routines started during a pass run
// their first part at once and wait for the next pass.

#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/core/Routine.h"

namespace engine {

struct Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `routine` up to its first wait; it ends with the object `owner` (a component).
    RoutineHandle start(Routine routine, ObjectId owner);
    void stop(RoutineHandle handle);
    void stopAllOwnedBy(ObjectId owner);
    void stopAll();
    bool isRunning(RoutineHandle handle) const;
    size_t runningCount() const;

    /// Resumes the routines waiting for the frame (frames, seconds, conditions, nested routines).
    void resumeFramePass();
    /// Resumes the routines waiting for a physics step.
    void resumePhysicsPass();

    // Used by the awaiters of the routine currently running.
    void onSuspend(Routine::Handle handle);
    RoutineHandle startNested(Routine routine);
    static RoutineScheduler* current();

private:
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        ObjectId owner;
        bool finished = false;
    };
    bool isReady(const Entry& entry, bool physicsPass) const;
    bool ownerAlive(ObjectId owner) const;
    void resume(size_t index);
    void resumePass(bool physicsPass);
    void collect();
    Entry* find(uint64_t id);
    const Entry* find(uint64_t id) const;

    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    uint64_t running_ = 0;  // id of the routine being resumed, 0 when none
    ObjectId runningOwner_;
    int passDepth_ = 0;
};

}  // namespace engine

/*
 * Runs coroutines in slices. Starting one appends an entry and runs it to its first co_await,
 * where the awaiter stores a wait in the coroutine's promise; the frame and physics passes later
 * compare that wait with the clocks, a condition or another routine and resume what is due.
 * Stopped or completed entries are only marked finished, and collect erases them once no pass or
 * routine is active, because the loops work by index.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// The scheduler whose routine runs now on this thread (else the last one created here): the
// awaiters reach it from inside the coroutine. Per thread, so worlds on other threads never see it.
thread_local RoutineScheduler* t_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // frame times accumulate; 1.5 s must not become 1.4999999
}  // namespace

// Rethrows to learn the exception's type. Returning normally lets the coroutine reach its final
// suspend point, so resume sees it as done and frees it like any completed routine.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("A routine ended with an exception: ") + e.what());
    } catch (...) {
        log::error("A routine ended with an unknown exception.");
    }
}

void Routine::NestedAwaiter::await_suspend(Handle outer) {
    RoutineScheduler* scheduler = RoutineScheduler::current();
    assert(scheduler && "co_await on a routine outside the scheduler");
    // The nested routine runs its first part right here, while the caller is already suspended.
    // Even if it finishes at once, the caller continues in a later frame pass, when isReady finds
    // the id no longer running.
    const RoutineHandle nested = scheduler->startNested(std::move(*inner));
    outer.promise().wait = RoutineWait{RoutineWait::Kind::Routine, 0.0, {}, nested.id};
}

namespace wait {

void Awaiter::await_suspend(Routine::Handle handle) {
    handle.promise().wait = std::move(wait);
    RoutineScheduler::current()->onSuspend(handle);
}

// For the two timed waits resumeAt first holds a duration; onSuspend adds the clock.
Awaiter seconds(float s) { return {RoutineWait{RoutineWait::Kind::ScaledSeconds, s, {}, 0}}; }
Awaiter unscaledSeconds(float s) { return {RoutineWait{RoutineWait::Kind::UnscaledSeconds, s, {}, 0}}; }
Awaiter nextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0.0, {}, 0}}; }
Awaiter physicsStep() { return {RoutineWait{RoutineWait::Kind::PhysicsStep, 0.0, {}, 0}}; }
Awaiter until(std::function<bool()> condition) {
    return {RoutineWait{RoutineWait::Kind::Until, 0.0, std::move(condition), 0}};
}
Awaiter whileTrue(std::function<bool()> condition) {
    // `condition` must be callable: the empty check in isReady sees this lambda, not `c`.
    return until([c = std::move(condition)] { return !c(); });
}

}  // namespace wait

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {
    entries_.reserve(256);
    t_current = this;
}

// An entry does not free its coroutine frame by itself, so stopAll has to destroy the frames
// before the entries go.
RoutineScheduler::~RoutineScheduler() {
    stopAll();
    collect();
    if (t_current == this) t_current = nullptr;
}

RoutineScheduler* RoutineScheduler::current() { return t_current; }

void RoutineScheduler::onSuspend(Routine::Handle handle) {
    // Relative waits become absolute on the clock they count.
    RoutineWait& w = handle.promise().wait;
    // With the clock at 10 s, seconds(1.5) becomes resumeAt 11.5.
    if (w.kind == RoutineWait::Kind::ScaledSeconds) w.resumeAt += time_.time;
    if (w.kind == RoutineWait::Kind::UnscaledSeconds) w.resumeAt += time_.unscaledTime;
}

// Ids begin at 1, so the null handle returned for an empty routine matches no entry. The returned
// handle may already be finished if the routine never waited.
RoutineHandle RoutineScheduler::start(Routine routine, ObjectId owner) {
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    const uint64_t id = nextId_++;
    entries_.push_back(Entry{id, handle, owner});
    resume(entries_.size() - 1);
    return {id};
}

// The nested routine takes the owner of the routine now running, so both end with the same object.
RoutineHandle RoutineScheduler::startNested(Routine routine) { return start(std::move(routine), runningOwner_); }

void RoutineScheduler::resume(size_t index) {
    // Copied out because the routine may start others, which can reallocate entries_ and
    // invalidate references into it.
    const uint64_t id = entries_[index].id;
    const Routine::Handle handle = entries_[index].handle;
    const uint64_t previous = running_;
    const ObjectId previousOwner = runningOwner_;
    RoutineScheduler* const previousScheduler = t_current;
    t_current = this;  // two schedulers on one thread: the awaiters must find the resuming one
    running_ = id;
    runningOwner_ = entries_[index].owner;
    // The old wait is cleared; a routine that suspends without storing a new one counts as None
    // and is due in the next frame pass.
    handle.promise().wait = RoutineWait{};
    handle.resume();
    t_current = previousScheduler;
    // Resumes nest when a routine starts another, so the outer routine's id and owner are put back
    // rather than cleared.
    running_ = previous;
    runningOwner_ = previousOwner;
    // The vector may have grown while the routine ran.
    Entry* entry = find(id);
    if (!entry) return;
    // `finished` is already set here if the routine was stopped while it ran; stop left the frame
    // alone, and now that it is suspended it can be destroyed.
    if (handle.done() || entry->finished) {
        entry->finished = true;
        if (entry->handle) {
            entry->handle.destroy();
            entry->handle = {};
        }
    }
}

bool RoutineScheduler::ownerAlive(ObjectId owner) const {
    Object* object = ObjectTable::instance().get(owner);
    if (!object) return false;
    // Components count as alive only while their object is active in the hierarchy; an owner of
    // another kind only has to exist.
    if (auto* component = dynamic_cast<Component*>(object)) return component->sceneObject().activeInHierarchy();
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) return sceneObject->activeInHierarchy();
    return true;
}

bool RoutineScheduler::isReady(const Entry& entry, bool physicsPass) const {
    const RoutineWait& w = entry.handle.promise().wait;
    using K = RoutineWait::Kind;
    if (physicsPass) return w.kind == K::PhysicsStep;
    switch (w.kind) {
        case K::None:
        case K::NextFrame: return true;
        case K::PhysicsStep: return false;
        case K::ScaledSeconds: return time_.time + kTimeEpsilon >= w.resumeAt;
        case K::UnscaledSeconds: return time_.unscaledTime + kTimeEpsilon >= w.resumeAt;
        case K::Until: return !w.condition || w.condition();
        // An id that is no longer in the list also counts as finished, so collecting the awaited
        // entry cannot strand the waiter.
        case K::Routine: return !isRunning({w.awaitedRoutine});
    }
    return true;
}

void RoutineScheduler::resumePass(bool physicsPass) {
    // Holds back collect, so that index i keeps naming the same entry throughout the loop.
    ++passDepth_;
    const size_t count = entries_.size();  // routines started during the pass wait for the next
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].finished) continue;
        // Checked before the wait, so a routine whose owner is gone or inactive is stopped without
        // running any further.
        if (!ownerAlive(entries_[i].owner)) {
            stop({entries_[i].id});
            continue;
        }
        if (isReady(entries_[i], physicsPass)) resume(i);
    }
    --passDepth_;
    collect();
}

void RoutineScheduler::resumeFramePass() { resumePass(false); }
void RoutineScheduler::resumePhysicsPass() { resumePass(true); }

void RoutineScheduler::collect() {
    // Erasing shifts entries that a pass addresses by index, and could drop the entry of a
    // self-stopped routine before resume frees its frame.
    if (passDepth_ > 0 || running_ != 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.finished; });
}

RoutineScheduler::Entry* RoutineScheduler::find(uint64_t id) {
    for (Entry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}
const RoutineScheduler::Entry* RoutineScheduler::find(uint64_t id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    Entry* entry = find(handle.id);
    if (!entry || entry->finished) return;
    entry->finished = true;
    // A routine that stops itself is destroyed once it has suspended (see resume).
    if (entry->id != running_ && entry->handle) {
        entry->handle.destroy();
        entry->handle = {};
    }
}

void RoutineScheduler::stopAllOwnedBy(ObjectId owner) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].owner == owner) stop({entries_[i].id});
}

void RoutineScheduler::stopAll() {
    for (size_t i = 0; i < entries_.size(); ++i) stop({entries_[i].id});
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    const Entry* entry = find(handle.id);
    return entry && !entry->finished;
}

size_t RoutineScheduler::runningCount() const {
    // Finished entries can linger until the next collect, so the vector's size would count too
    // many.
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; }));
}

}  // namespace engine

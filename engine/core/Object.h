#pragma once
// Base of everything the world can destroy (scene objects and components). Every live Object
// owns a slot in its thread's object table; destroying it frees the slot, so every Ref to it
// reads as null from then on. A world and its objects belong to the thread that creates them
// (worlds on other threads have tables of their own, so they never contend or see each other's
// ids); an object must be created, resolved and destroyed on that one thread.

#include <string>
#include <vector>

#include "engine/core/ObjectId.h"

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    /// True once destruction has been requested; the object still exists until the end of the frame.
    bool isDestroyRequested() const { return destroyRequested_; }

private:
    friend class World;
    ObjectId id_;
    bool destroyRequested_ = false;
};

/// The slot table behind ObjectId, one per thread. Lookups are O(1); freed slots are reused with
/// a new generation.
class ObjectTable {
public:
    /// Every checked reference asks for it, so the common case is one thread-local read.
    static ObjectTable& instance() {
        if (ObjectTable* table = current_) return *table;
        return createForThisThread();
    }

    ObjectId add(Object* object);
    void remove(ObjectId id);
    Object* get(ObjectId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    size_t liveCount() const { return live_; }

private:
    ObjectTable();
    static ObjectTable& createForThisThread();
    /// This thread's table once made; constant-initialised, so reading it needs no guard.
    static constinit thread_local ObjectTable* current_;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t live_ = 0;
};

}  // namespace engine

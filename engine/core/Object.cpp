/*
 * Hands out and retires the ids behind object handles: construction puts the object in a slot of
 * its thread's table, and destruction empties the slot and raises its generation so older ids stop
 * matching.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace engine {

Object::Object() : id_(ObjectTable::instance().add(this)) {}
Object::~Object() { ObjectTable::instance().remove(id_); }

constinit thread_local ObjectTable* ObjectTable::current_ = nullptr;

ObjectTable& ObjectTable::createForThisThread() {
    thread_local ObjectTable table;  // destroyed when the thread ends
    current_ = &table;
    return table;
}

ObjectTable::ObjectTable() {
    slots_.reserve(4096);
    slots_.emplace_back();  // index 0 stays empty: the null id
}

ObjectId ObjectTable::add(Object* object) {
    uint32_t index;
    // The slot freed last is reused first, so the vector grows only when no freed slot is left.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = object;
    ++live_;
    return {index, slots_[index].generation};
}

void ObjectTable::remove(ObjectId id) {
    assert(get(id) != nullptr && "object removed twice");
    if (get(id) == nullptr) return;
    Slot& slot = slots_[id.index];
    slot.object = nullptr;
    ++slot.generation;
    // A wrapped generation skips 0, the value a default-constructed ObjectId carries.
    if (slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(id.index);
    --live_;
}

}  // namespace engine

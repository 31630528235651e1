/*
 * Spreads items over placementStacks in list order and keeps one mirror per stack for adding up
 * free places. Searches for a place or an item ask the stacks themselves, while HasSpace adds up
 * the mirrors after refreshing them. An immediate put finds a location, pushes, syncs the mirror
 * and runs FullTest. A moving put splits this in two: the start reserves a place and runs
 * FullTest, and the mover's callback later passes through ArriveAtStack to AddToStorage, where the
 * push happens.
 */
#include "Economy/Storage.h"

#include "Economy/Item.h"
#include "Economy/Stack.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "Widgets/Transformer.h"

namespace {

/// A stack that can still take items: it exists and neither it nor its object is being
/// destroyed (what is pushed onto a dying stack goes with it).
Stack* Usable(Stack* stack) {
    if (!stack || stack->isDestroyRequested() || stack->sceneObject().isDestroyRequested()) return nullptr;
    return stack;
}

}  // namespace

void Storage::onCreate() {
    stackSpaceMirrorMap.clear();
    stackSpaceMirrorMap.reserve(placementStacks.size());
    for (const engine::Ref<Stack>& ref : placementStacks) {
        Stack* stack = ref.get();
        StackSpaceMirror mirror;
        // An empty reference still gets an entry, with limit 0 and so no free space, which keeps
        // mirror i matched to placementStacks[i].
        if (stack) {
            stack->SetForbidStackLimitChange(true);
            mirror.StackLimit = stack->StackLimit();
            mirror.CurrentStackCount = stack->Count();
        }
        mirror.StackRef = stack;
        stackSpaceMirrorMap.push_back(mirror);
    }
    isStorageFull = !HasSpace();
}

// The stacks' own creation (their initial items) may run after this storage's, so the flag
// is taken again once every object of the scene exists.
void Storage::onStart() { isStorageFull = !HasSpace(); }

// The result points into stackSpaceMirrorMap, so it must not be kept across a rebuild in onCreate.
// Its counts are those of the last sync. A null stack yields null, even when a mirror's own
// reference is empty.
const StackSpaceMirror* Storage::MirrorOf(const Stack* stack) const {
    for (const StackSpaceMirror& mirror : stackSpaceMirrorMap)
        if (stack && mirror.StackRef == stack) return &mirror;
    return nullptr;
}

void Storage::SyncMirror(const Stack* stack) {
    // The loop goes on after a match, so a stack listed twice has both of its entries refreshed.
    for (StackSpaceMirror& mirror : stackSpaceMirrorMap)
        if (stack && mirror.StackRef == stack) {
            mirror.CurrentStackCount = stack->Count();
            mirror.StackLimit = stack->StackLimit();
            mirror.ReservedCount = stack->ReservedCount();
        }
}

void Storage::SyncMirrors() {
    for (StackSpaceMirror& mirror : stackSpaceMirrorMap)
        if (Stack* stack = mirror.StackRef.get()) {
            mirror.CurrentStackCount = stack->Count();
            mirror.StackLimit = stack->StackLimit();  // differs only for a stack unfrozen in data
            mirror.ReservedCount = stack->ReservedCount();
        }
}

// Adds up free places stack by stack and stops once the request is met. With 2, 0 and 3 places
// free, a request for 4 reaches 5 at the third stack and returns true with possibleSpace 4; a
// request for 6 returns false with possibleSpace 5.
bool Storage::HasSpace(int32_t spaceRequired, int32_t& possibleSpace) {
    SyncMirrors();
    int32_t sum = 0;
    for (const StackSpaceMirror& mirror : stackSpaceMirrorMap) {
        if (!mirror.StackRef) continue;  // a destroyed stack holds nothing
        sum += mirror.FreeSpace();
        if (sum >= spaceRequired) {
            possibleSpace = spaceRequired;
            return true;
        }
    }
    possibleSpace = sum;
    return false;
}

bool Storage::HasSpace() {
    int32_t ignored = 0;
    return HasSpace(1, ignored);
}

bool Storage::CanPut(const StackableItemDescription* item) const {
    for (const engine::Ref<Stack>& ref : placementStacks)
        if (ref && ref->CanPush(item)) return true;
    return false;
}

std::optional<StackTopLocRot> Storage::GetEmptyStackLocationWithType(const StackableItemDescription* item) const {
    for (const engine::Ref<Stack>& ref : placementStacks) {
        Stack* stack = Usable(ref.get());
        // Accepting a kind says nothing about room, so both questions are asked. The pose is
        // copied into the result and does not follow later changes to the stack.
        if (stack && stack->HasSpace() && stack->CanPush(item))
            return StackTopLocRot{stack->NextFreeLocation(), stack->StackRotation(), stack};
    }
    return std::nullopt;
}

std::optional<StackTopLocRot> Storage::GetEmptyStackLocation() const {
    for (const engine::Ref<Stack>& ref : placementStacks) {
        Stack* stack = Usable(ref.get());
        if (stack && stack->HasSpace()) return StackTopLocRot{stack->NextFreeLocation(), stack->StackRotation(), stack};
    }
    return std::nullopt;
}

void Storage::LogCannotPut(const StackableItemDescription* item) const {
    engine::log::error("Cannot put " + (item ? item->itemName : std::string()) + " into the storage " +
                       sceneObject().name());
}

// A moving put takes its place when it starts, so that is when it may leave no free place; its
// arrival into the held place changes no free space and is not tested again.
void Storage::FullTest() {
    // HasSpace refreshes the mirrors, so the answer includes reservations made just before. The
    // flag is set ahead of the hook so that listeners already read the storage as full.
    if (HasSpace()) return;
    isStorageFull = true;
    onStorageFull.invoke();
}

void Storage::Put(const StackableItemRef& itemDesc) {
    if (!itemDesc) {
        engine::log::error("Cannot store invalid item!");
        return;
    }
    const std::optional<StackTopLocRot> location = GetEmptyStackLocationWithType(itemDesc.get());
    if (!location) {
        LogCannotPut(itemDesc.get());
        return;
    }
    location->StackRef->Push(itemDesc);
    SyncMirror(location->StackRef.get());
    FullTest();
}

void Storage::Put(Item* itemToStore, bool moveBeforeStore, float moveTime) {
    if (!itemToStore || itemToStore->IsConsumed()) {
        engine::log::error("Cannot store invalid item!");
        return;
    }
    const std::optional<StackTopLocRot> location = GetEmptyStackLocationWithType(itemToStore->itemDesc.get());
    if (!location) {
        LogCannotPut(itemToStore->itemDesc.get());
        return;
    }
    // AddToStorage does its own mirror sync and full test, so this path needs neither.
    if (!moveBeforeStore) {
        AddToStorage(itemToStore, location->StackRef.get());
        return;
    }
    Stack* target = location->StackRef.get();
    // The landing pose was read before this reservation, so it is the place this item itself will
    // take. Later puts see the place as held and aim above it.
    target->Reserve(*itemToStore);
    SyncMirror(target);
    FullTest();
    engine::SceneObject& object = itemToStore->sceneObject();
    Transformer* mover = object.getComponent<Transformer>();
    if (!mover) mover = object.addComponent<Transformer>();
    const glm::vec3 eulerDegrees = glm::degrees(glm::eulerAngles(location->Rotation));
    // The move outlasts this call, and the storage, item or stack may be destroyed meanwhile. The
    // callback therefore holds references and looks each one up again on arrival instead of
    // keeping raw pointers.
    engine::Ref<Storage> self(this);
    engine::Ref<Item> item(itemToStore);
    engine::Ref<Stack> targetRef(target);
    mover->MoveToTransform(true, true, false, location->Position, eulerDegrees, object.transform().localScale(),
                           moveTime, true, [self, item, targetRef] {
                               Item* arrived = item.get();
                               if (!arrived || arrived->IsConsumed()) return;  // taken or gone on the way
                               if (Storage* storage = self.get())
                                   storage->ArriveAtStack(*arrived, targetRef.get());
                               else if (Stack* stack = targetRef.get())
                                   stack->ReleaseReservation(*arrived);  // no storage to finish the put
                           });
}

// Settles where a landed item goes. A stack being destroyed is dropped as target, a place still
// held is used directly, and otherwise the target must have room and accept the kind or a new
// search picks another stack. The item is not moved again when the stack changes; its description
// is simply pushed there.
void Storage::ArriveAtStack(Item& item, Stack* target) {
    if (target && !Usable(target)) {
        target->ReleaseReservation(item);
        target = nullptr;
    }
    if (target && target->IsReservedFor(item)) {
        AddToStorage(&item, target);
        return;
    }
    if (target) target->ReleaseReservation(item);  // a lapsed hold, if any
    if (!target || !target->HasSpace() || !target->CanPush(item.itemDesc.get())) {
        const std::optional<StackTopLocRot> other = GetEmptyStackLocationWithType(item.itemDesc.get());
        if (!other) {
            LogCannotPut(item.itemDesc.get());
            return;
        }
        target = other->StackRef.get();
    }
    AddToStorage(&item, target);
}

void Storage::AddToStorage(Item* item, Stack* stackRef) {
    if (!item || item->IsConsumed()) {
        engine::log::error("Cannot store invalid item!");
        return;
    }
    // Must be read before the release below, which ends the hold it asks about.
    const bool placeWasHeld = stackRef && stackRef->IsReservedFor(*item);
    // The hold is given up before the push so that the item is not counted twice. With limit 5,
    // count 4 and 1 reserved, no place is free; the release and push give count 5 and 0 reserved,
    // so still none is free.
    if (stackRef) stackRef->ReleaseReservation(*item);
    if (!stackRef || !stackRef->Push(item->itemDesc)) {
        LogCannotPut(item->itemDesc.get());
        return;
    }
    // Consumed only after a successful push, so a refused item keeps its object.
    item->Consume();
    SyncMirror(stackRef);
    // A held place was already tested when the move began; testing again would invoke
    // onStorageFull a second time for the same put.
    if (!placeWasHeld) FullTest();
}

Stack* Storage::GetFirstNonEmptyStack() const {
    for (const engine::Ref<Stack>& ref : placementStacks)
        if (ref && !ref->Empty()) return ref.get();
    return nullptr;
}

Stack* Storage::GetFirstNonEmptyStackWithType(const ItemDescription* item) const {
    for (const engine::Ref<Stack>& ref : placementStacks)
        if (ref && !ref->Empty() && ref->HasItem(item)) return ref.get();
    return nullptr;
}

// Returns null and leaves the full flag alone when there is nothing to take.
StackableItemRef Storage::Take() {
    Stack* stack = GetFirstNonEmptyStack();
    if (!stack) return nullptr;
    StackableItemRef item = stack->Pop();
    SyncMirror(stack);
    isStorageFull = false;
    return item;
}

StackableItemRef Storage::Take(const ItemDescription* itemType, glm::vec3& position, glm::quat& rotation) {
    // Both outputs get defined values first, so a caller that receives null still reads the origin
    // and no rotation.
    position = glm::vec3(0.0f);
    rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    Stack* stack = GetFirstNonEmptyStackWithType(itemType);
    if (!stack) return nullptr;
    StackableItemRef item = stack->PopItemOfType(itemType, position, rotation);
    SyncMirror(stack);
    isStorageFull = false;
    return item;
}

// Amounts are summed over the stacks, so a demand for 5 is met by 2 in one and 3 in another. Each
// entry is checked on its own, nothing is removed, and an empty list returns true.
bool Storage::HasItems(const std::vector<NumberedStackableItem>& itemsConsumed) const {
    for (const NumberedStackableItem& wanted : itemsConsumed) {
        int32_t count = 0;
        for (const engine::Ref<Stack>& ref : placementStacks)
            if (ref) count += ref->GetCountOfItem(wanted.itemDesc.get());
        if (count < wanted.amount) return false;
    }
    return true;
}

void Storage::ClearStorage() {
    for (const engine::Ref<Stack>& ref : placementStacks)
        if (ref) ref->Clear();
    SyncMirrors();
    isStorageFull = false;
}

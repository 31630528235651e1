#pragma once
// A set of stacks with shared free-space bookkeeping: a shelf, a pallet, a machine's tray.
//
// Stacks are used in the order of placementStacks: puts fill the first stack with a free place
// that accepts the kind, takes empty the first non-empty one. At creation each stack's limit is
// frozen, so the capacity the storage counts with cannot change under it.
//
// A moving put (Put(item, true, seconds)) picks its stack when the move starts and holds a place
// there (Stack::Reserve) until the item lands, so space questions and later puts already count
// it: two products flying at one last place cannot both be sent. Should the stack be gone (or
// refuse the item) when it arrives, another stack is chosen then; when none has room the item
// stays loose where it landed and the put's error is logged, so no item is ever lost.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Economy/NumberedStackableItem.h"
#include "Economy/StackSpaceMirror.h"
#include "Economy/StackTopLocRot.h"
#include "Economy/StackableItemDescription.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

class Item;
class Stack;

class Storage : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    std::vector<engine::Ref<Stack>> placementStacks;
    /// Invoked when a put leaves no free place (a moving put takes its place when it starts).
    engine::EventHook<> onStorageFull;
    bool isStorageFull = false;

    // ---- Operations ------------------------------------------------------------------------
    /// True when the stacks' free places add up to `spaceRequired`; `possibleSpace` is then
    /// `spaceRequired`, else the whole free space.
    bool HasSpace(int32_t spaceRequired, int32_t& possibleSpace);
    bool HasSpace();
    /// Some stack accepts the kind, whatever its space.
    bool CanPut(const StackableItemDescription* item) const;
    /// The first stack with a free place that accepts `item`, with the position the next item
    /// takes there (above any items on their way); none when there is none.
    std::optional<StackTopLocRot> GetEmptyStackLocationWithType(const StackableItemDescription* item) const;
    std::optional<StackTopLocRot> GetEmptyStackLocation() const;

    void Put(const StackableItemRef& itemDesc);
    /// Stores a loose item, at once or after moving its object onto the stack's top over
    /// `moveTime` seconds (world pose; scale untouched).
    void Put(Item* itemToStore, bool moveBeforeStore, float moveTime);
    /// Pushes the loose item's description onto the stack (into the place held for it, if
    /// any) and destroys its object. When the stack refuses it the item stays loose and the
    /// put's error is logged.
    void AddToStorage(Item* item, Stack* stackRef);

    StackableItemRef Take();
    StackableItemRef Take(const ItemDescription* itemType, glm::vec3& position, glm::quat& rotation);
    Stack* GetFirstNonEmptyStack() const;
    Stack* GetFirstNonEmptyStackWithType(const ItemDescription* item) const;
    bool HasItems(const std::vector<NumberedStackableItem>& itemsConsumed) const;
    void ClearStorage();

    bool IsStorageFull() const { return isStorageFull; }
    void SetIsStorageFull(bool value) { isStorageFull = value; }
    /// One per stack of placementStacks, in the same order.
    const std::vector<StackSpaceMirror>& StackSpaceMirrors() const { return stackSpaceMirrorMap; }
    const StackSpaceMirror* MirrorOf(const Stack* stack) const;

    void onCreate() override;
    void onStart() override;

private:
    void SyncMirror(const Stack* stack);
    void SyncMirrors();
    void FullTest();
    /// Completion of a moving put: into the held place, another one, or left loose.
    void ArriveAtStack(Item& item, Stack* target);
    void LogCannotPut(const StackableItemDescription* item) const;

    std::vector<StackSpaceMirror> stackSpaceMirrorMap;
};

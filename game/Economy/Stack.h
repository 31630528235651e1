#pragma once
// A pile of item descriptions drawn as a column of meshes, without a scene object per item: a
// character's back, a shelf slot, a machine's input or output.
//
// The pile grows along world y from the stack's position whatever the stack's orientation; item
// i sits at the summed sizes of items 0..i-1. TopLocation is kept as a height above the stack's
// *current* position, so the top of a pile on a walking carrier follows the carrier.
//
// Capacity: Push refuses (false, no message) when the kind is not accepted or the pile is at
// StackLimit. A storage freezes the limit of its stacks (ForbidStackLimitChange).
//
// Reservations: a loose item flying onto the stack (a storage's moving put) holds a place from
// the moment its move starts. Held places count as taken for HasSpace and Push, so two moves
// started together cannot both aim at the last place. A reservation lapses by itself when its
// item is destroyed or taken elsewhere on the way; the arriving item releases it just before
// it is pushed.
//
// The stack is also the player's carry stack: an idle-arcade controller reads IsStackEmpty.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Economy/StackInitializationData.h"
#include "Economy/StackableItemDescription.h"
#include "GameFramework/FundsDisplay.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderContributor.h"

namespace engine::render {
class RenderList;
class RenderSystem;
}  // namespace engine::render

class Item;

class Stack : public engine::Component,
              public engine::render::RenderContributor,
              public GameFramework::ICarryStack {
public:
    // ---- Designer data ---------------------------------------------------------------------
    std::string stackName;  ///< used in messages
    StackInitializationData stackInitializationData;
    /// Accepted kinds (the assets themselves); empty accepts everything.
    std::vector<StackableItemRef> stackAcceptablesData;
    /// Drawing offset in the stack's local axes, metres; positions and TopLocation ignore it.
    glm::vec3 stackOffset{0.0f};
    /// Capacity in items, >= 0.
    int32_t stackLimit = 1;
    /// Once true the limit can no longer change; unset until someone decides.
    std::optional<bool> forbidStackLimitChange;

    // ---- Operations ------------------------------------------------------------------------
    bool CanPush(const StackableItemDescription* item) const;
    /// Appends when accepted and there is space; false otherwise (a null item is logged).
    bool Push(const StackableItemRef& stackable);
    /// The top item, removed; null and an error when empty.
    StackableItemRef Pop();
    /// The top item; null and an error when empty.
    StackableItemRef Peek() const;
    void Clear();
    bool Empty() const { return stack.empty(); }

    /// World point of item `idx`: the stack's position raised by the sizes of the items below.
    glm::vec3 GetItemPosition(int32_t idx) const;
    /// Removes the highest item of the same kind as `itemDescription` (same class) and reports
    /// where it was; null, the zero vector and the identity when there is none.
    StackableItemRef PopItemOfType(const ItemDescription* itemDescription, glm::vec3& position, glm::quat& rotation);
    /// Removes the items at these positions (others ignored; each position once).
    void RemoveItems(const std::vector<int32_t>& indexes);
    bool HasItem(const ItemDescription* itemDesc) const;
    int32_t GetCountOfItem(const ItemDescription* itemDesc) const;

    int32_t StackLimit() const { return stackLimit; }
    /// Ignored while the limit is frozen; a value not above Count is refused with an error.
    void SetStackLimit(int32_t value);
    void IncrementStackLimit() { SetStackLimit(stackLimit + 1); }
    std::optional<bool> ForbidStackLimitChange() const { return forbidStackLimitChange; }
    /// Write-once: a second write is refused with an error.
    void SetForbidStackLimitChange(bool value);

    // `::Item` names the loose-item component; `Item(index)` below is the indexer.
    /// Holds the next free place for `item`, which is on its way here; false (nothing held)
    /// when the stack refuses its kind or has no free place. Holding it twice holds one place.
    bool Reserve(::Item& item);
    /// Frees the place held for `item`, if any (its arrival, or a change of plan).
    void ReleaseReservation(const ::Item& item);
    bool IsReservedFor(const ::Item& item) const;
    /// Places held for items still on their way (destroyed or taken items hold none).
    int32_t ReservedCount() const;
    /// Where the next item that is not yet on its way goes: TopLocation raised by the sizes of
    /// the items on their way.
    glm::vec3 NextFreeLocation() const;

    int32_t Count() const { return static_cast<int32_t>(stack.size()); }
    /// A place is free: Count plus the held places is below StackLimit.
    bool HasSpace() const { return Count() + ReservedCount() < stackLimit; }
    bool IsStackEmpty() const override { return stack.empty(); }
    glm::quat StackRotation() const;
    glm::vec3 TopLocation() const;
    /// Height of the pile above the stack's position, metres.
    float TopHeight() const { return topHeight; }
    /// The description at `index` (bottom = 0); null when out of range.
    const StackableItemRef& Item(int32_t index) const;
    const std::vector<StackableItemRef>& Items() const { return stack; }

    /// Adds the item's sub-meshes to `list`, material i on sub-mesh i, at the pose.
    void RenderStackable(engine::render::RenderList& list, const StackableItemDescription& stackable,
                         const glm::vec3& position, const glm::quat& rotation) const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void contribute(engine::render::RenderList& list, const engine::render::Camera& camera) override;

private:
    struct Reservation {
        engine::Ref<::Item> item;
        float size = 0.0f;  // the item's itemStackSize when it was reserved, metres
    };
    bool IsLive(const Reservation& reservation) const;

    std::vector<Reservation> reservations;  // few at a time; dead entries pruned on Reserve
    std::unordered_set<const StackableItemDescription*> stackAcceptablesMap;
    std::vector<StackableItemRef> stack;  // bottom first
    float topHeight = 0.0f;               // summed itemStackSize of `stack`, metres
    engine::render::RenderSystem* renderSystem = nullptr;  // while enabled; lives with the world
};

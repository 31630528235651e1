/*
 * Keeps a pile of shared descriptions together with its running height, and draws it through the
 * render system while the component is enabled. Adding and removing items adjust topHeight by the
 * item's size, so the top is known without summing the pile. Reservations live in a separate list:
 * they take up capacity and raise the next landing point, but are never drawn or counted as items.
 * Dead reservations are filtered out on reading and erased in Reserve.
 */
#include "Economy/Stack.h"

#include <glm/gtc/matrix_transform.hpp>

#include "Economy/Item.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSystem.h"

void Stack::onCreate() {
    stack.clear();
    topHeight = 0.0f;
    stackAcceptablesMap.clear();
    // The accepted set has to be filled before the initial items go in, because Push looks kinds
    // up in it.
    for (const StackableItemRef& acceptable : stackAcceptablesData)
        if (acceptable) stackAcceptablesMap.insert(acceptable.get());
    for (const NumberedStackableItem& entry : stackInitializationData.stackItems) {
        const StackableItemRef desc = entry.StackableItemDescRef();
        // A refusal ends this entry only, and the next one is still tried. With a limit of 3,
        // entries of 2 wood and 4 stone leave 2 wood and 1 stone.
        for (int32_t i = 0; i < entry.amount; ++i)
            if (!Push(desc)) break;  // what does not fit is dropped
    }
}

void Stack::onEnable() {
    renderSystem = &world().getOrAddSystem<engine::render::RenderSystem>();
    renderSystem->addContributor(*this);
}

void Stack::onDisable() {
    if (renderSystem) renderSystem->removeContributor(*this);
    renderSystem = nullptr;
}

bool Stack::CanPush(const StackableItemDescription* item) const {
    // Tests the designer list rather than the set built from it, so a list holding nothing but
    // null entries accepts nothing instead of everything. The lookup below compares the asset's
    // address, so an equal description from another asset does not match.
    if (stackAcceptablesData.empty()) return true;
    return item && stackAcceptablesMap.count(item) != 0;
}

bool Stack::Push(const StackableItemRef& stackable) {
    if (!stackable) {
        engine::log::error("Cannot push an invalid item onto stack " + stackName + "!");
        return false;
    }
    // HasSpace counts held places too: with a limit of 5, 4 items and 1 live reservation, the push
    // is refused until that reservation is released.
    if (!CanPush(stackable.get()) || !HasSpace()) return false;
    stack.push_back(stackable);
    topHeight += stackable->itemStackSize;
    return true;
}

StackableItemRef Stack::Pop() {
    if (stack.empty()) {
        engine::log::error("Nothing to pop from stack " + stackName + "!");
        return nullptr;
    }
    StackableItemRef top = std::move(stack.back());
    stack.pop_back();
    topHeight -= top->itemStackSize;
    if (stack.empty()) topHeight = 0.0f;  // no rounding residue on an empty pile
    return top;
}

StackableItemRef Stack::Peek() const {
    if (stack.empty()) {
        engine::log::error("Nothing to peek in stack " + stackName + "!");
        return nullptr;
    }
    return stack.back();
}

// A destroy request counts as gone at once, for the component or its object, so the place is free
// before the object itself disappears.
bool Stack::IsLive(const Reservation& reservation) const {
    const ::Item* item = reservation.item.get();
    return item && !item->IsConsumed() && !item->isDestroyRequested() && !item->sceneObject().isDestroyRequested();
}

bool Stack::Reserve(::Item& item) {
    if (IsReservedFor(item)) return true;
    // Pruning comes after the early return, so a repeated call for a held item changes nothing.
    std::erase_if(reservations, [this](const Reservation& r) { return !IsLive(r); });
    if (!item.itemDesc || !CanPush(item.itemDesc.get()) || !HasSpace()) return false;
    // The size is copied, so later height sums need not look into the flying item.
    reservations.push_back({engine::Ref<::Item>(&item), item.itemDesc->itemStackSize});
    return true;
}

void Stack::ReleaseReservation(const ::Item& item) {
    const engine::ObjectId id = item.id();
    // Matching by id also removes an entry that is no longer live.
    std::erase_if(reservations, [id](const Reservation& r) { return r.item.id() == id; });
}

bool Stack::IsReservedFor(const ::Item& item) const {
    const engine::ObjectId id = item.id();
    for (const Reservation& r : reservations)
        if (r.item.id() == id) return IsLive(r);
    return false;
}

int32_t Stack::ReservedCount() const {
    int32_t count = 0;
    for (const Reservation& r : reservations)
        if (IsLive(r)) ++count;
    return count;
}

glm::vec3 Stack::NextFreeLocation() const {
    float height = topHeight;
    // An item that already holds a place is included, so its target must be asked for before
    // Reserve. With a pile of 1.0 and two held items of 0.5, the answer is 2.0 above the stack.
    for (const Reservation& r : reservations)
        if (IsLive(r)) height += r.size;
    return transform().position() + glm::vec3(0.0f, height, 0.0f);
}

void Stack::Clear() {
    // Reservations are kept, so items on their way still hold their places.
    stack.clear();
    topHeight = 0.0f;
}

glm::quat Stack::StackRotation() const { return transform().rotation(); }

glm::vec3 Stack::TopLocation() const { return transform().position() + glm::vec3(0.0f, topHeight, 0.0f); }

const StackableItemRef& Stack::Item(int32_t index) const {
    // The result is a reference, so an invalid index needs a null object that outlives the call.
    static const StackableItemRef none;
    if (index < 0 || index >= Count()) return none;
    return stack[static_cast<size_t>(index)];
}

glm::vec3 Stack::GetItemPosition(int32_t idx) const {
    float height = 0.0f;
    // An index past the end gives the top of the pile and a negative one gives its base. For sizes
    // 0.5, 0.25 and 0.5, index 2 lies at 0.75.
    const int32_t below = idx < Count() ? idx : Count();
    for (int32_t i = 0; i < below; ++i) height += stack[static_cast<size_t>(i)]->itemStackSize;
    return transform().position() + glm::vec3(0.0f, height, 0.0f);
}

StackableItemRef Stack::PopItemOfType(const ItemDescription* itemDescription, glm::vec3& position, glm::quat& rotation) {
    // Set first so that both outputs are defined when nothing matches.
    position = glm::vec3(0.0f);
    rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    for (int32_t i = Count() - 1; i >= 0; --i) {
        // Matches by SameItemKind, unlike CanPush, which wants the very same asset.
        if (!SameItemKind(stack[static_cast<size_t>(i)].get(), itemDescription)) continue;
        position = GetItemPosition(i);
        rotation = StackRotation();
        StackableItemRef found = std::move(stack[static_cast<size_t>(i)]);
        stack.erase(stack.begin() + i);
        topHeight -= found->itemStackSize;
        if (stack.empty()) topHeight = 0.0f;
        return found;
    }
    return nullptr;
}

void Stack::RemoveItems(const std::vector<int32_t>& indexes) {
    // Marking first lets the indexes refer to the pile as it was, in any order and with repeats:
    // from A, B, C, D the indexes 2, 0, 2 leave B, D.
    std::vector<bool> removed(stack.size(), false);
    for (int32_t index : indexes)
        if (index >= 0 && index < Count()) removed[static_cast<size_t>(index)] = true;
    size_t kept = 0;
    for (size_t i = 0; i < stack.size(); ++i) {
        if (removed[i])
            topHeight -= stack[i]->itemStackSize;
        else
            stack[kept++] = std::move(stack[i]);
    }
    // Cuts off the leftover slots behind the kept items.
    stack.resize(kept);
    if (stack.empty()) topHeight = 0.0f;
}

bool Stack::HasItem(const ItemDescription* itemDesc) const {
    for (const StackableItemRef& item : stack)
        if (SameItemKind(item.get(), itemDesc)) return true;
    return false;
}

int32_t Stack::GetCountOfItem(const ItemDescription* itemDesc) const {
    int32_t count = 0;
    for (const StackableItemRef& item : stack)
        if (SameItemKind(item.get(), itemDesc)) ++count;
    return count;
}

void Stack::SetStackLimit(int32_t value) {
    // An undecided flag counts as changeable; a frozen limit ignores the call without a message.
    if (forbidStackLimitChange.value_or(false)) return;
    if (value <= Count()) {
        engine::log::error(
            "Cannot decrease stack limit to new stack limit when currently stacked items more new stack limit.");
        return;
    }
    stackLimit = value;
}

void Stack::SetForbidStackLimitChange(bool value) {
    if (forbidStackLimitChange.has_value()) {
        engine::log::error("Cannot reset this property");
        return;
    }
    // Writing false also uses up the single write, so the limit can't be frozen through this
    // method afterwards.
    forbidStackLimitChange = value;
}

void Stack::RenderStackable(engine::render::RenderList& list, const StackableItemDescription& stackable,
                            const glm::vec3& position, const glm::quat& rotation) const {
    if (!renderSystem) return;
    // Sub-meshes and materials are paired by index and extras are skipped: 3 meshes with 2
    // materials draw 2.
    const size_t pairs = std::min(stackable.itemStackMesh.size(), stackable.itemMaterials.size());
    if (pairs == 0) return;
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    for (size_t i = 0; i < pairs; ++i) {
        const StackMeshPart& part = stackable.itemStackMesh[i];
        // The part is first placed within the item, then the item's pose puts it in the world.
        list.addMesh(renderSystem->renderer().primitive(part.shape), pose * part.MeshToItem(), &stackable.itemMaterials[i]);
    }
}

void Stack::contribute(engine::render::RenderList& list, const engine::render::Camera&) {
    if (stack.empty() || !sceneObject().activeInHierarchy()) return;
    const glm::quat rotation = StackRotation();
    // The offset turns with the stack, while the heights added below stay along world y.
    const glm::vec3 base = transform().position() + rotation * stackOffset;
    float height = 0.0f;
    // One running sum places the whole pile, where calling GetItemPosition for each item would add
    // up the lower sizes again every time.
    for (const StackableItemRef& item : stack) {
        RenderStackable(list, *item, base + glm::vec3(0.0f, height, 0.0f), rotation);
        height += item->itemStackSize;
    }
}

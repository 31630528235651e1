/*
 * Tracks customer spots in two lists and moves an entry from one to the other on booking and
 * freeing. Entries refer to the component and are cast back to the interface whenever they are
 * compared or returned, so a destroyed spot resolves to null. Bookings take the front and freed
 * spots join the back, which makes the spots take turns.
 */
#include "Economy/CustomerInteractablesManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace {

// Null comes back for a null pointer and for a spot class that is not also a component.
engine::Component* ComponentOf(ICustomerInteractable* interactable) {
    return dynamic_cast<engine::Component*>(interactable);
}

}  // namespace

ICustomerInteractable* CustomerInteractablesManager::Resolve(const Entry& entry) {
    return dynamic_cast<ICustomerInteractable*>(entry.get());
}

void CustomerInteractablesManager::Prune(std::vector<Entry>& list) {
    std::erase_if(list, [](const Entry& e) { return Resolve(e) == nullptr; });
}

bool CustomerInteractablesManager::Contains(const std::vector<Entry>& list, const ICustomerInteractable* interactable) {
    // A null argument would match entries whose spot is gone; RegisterInteractable turns null away
    // before it asks.
    return std::any_of(list.begin(), list.end(), [interactable](const Entry& e) { return Resolve(e) == interactable; });
}

bool CustomerInteractablesManager::Remove(std::vector<Entry>& list, const ICustomerInteractable* interactable) {
    return std::erase_if(list, [interactable](const Entry& e) { return Resolve(e) == interactable; }) > 0;
}

void CustomerInteractablesManager::RegisterInteractable(ICustomerInteractable* interactable) {
    engine::Component* component = ComponentOf(interactable);
    if (!component) {
        engine::log::error("Cannot register a customer interactable that is not a component! In CustomerInteractablesManager.");
        return;
    }
    // Both lists are searched because a booked spot that registered again would otherwise be free
    // and occupied at once, and two customers could get it.
    if (Contains(freeCustomerInteractables, interactable) || Contains(occupiedCustomerInteractables, interactable)) return;
    freeCustomerInteractables.emplace_back(component);
}

void CustomerInteractablesManager::UnregisterInteractable(ICustomerInteractable* interactable) {
    Remove(freeCustomerInteractables, interactable);
    Remove(occupiedCustomerInteractables, interactable);
}

bool CustomerInteractablesManager::IsInteractableAvailable() {
    Prune(freeCustomerInteractables);
    return !freeCustomerInteractables.empty();
}

ICustomerInteractable* CustomerInteractablesManager::BookCustomerInteractable() {
    if (!IsInteractableAvailable()) {
        engine::log::error("No customerInteractable is available!");
        return nullptr;
    }
    // The entry is copied because the erase below would invalidate a reference to it. The
    // availability check has just pruned the list, so the front one resolves: with A and B free, A
    // is returned and B stays.
    Entry first = freeCustomerInteractables.front();
    freeCustomerInteractables.erase(freeCustomerInteractables.begin());
    occupiedCustomerInteractables.push_back(first);
    return Resolve(first);
}

void CustomerInteractablesManager::FreeCustomerInteractable(ICustomerInteractable* interactable) {
    // Removal doubles as the test for being booked, so freeing the same spot twice adds it to the
    // free list once.
    if (!Remove(occupiedCustomerInteractables, interactable)) return;
    freeCustomerInteractables.emplace_back(ComponentOf(interactable));
}

int CustomerInteractablesManager::FreeCount() {
    Prune(freeCustomerInteractables);
    return static_cast<int>(freeCustomerInteractables.size());
}

int CustomerInteractablesManager::OccupiedCount() {
    Prune(occupiedCustomerInteractables);
    return static_cast<int>(occupiedCustomerInteractables.size());
}

bool CustomerInteractablesManager::IsFree(const ICustomerInteractable* interactable) {
    return Contains(freeCustomerInteractables, interactable);
}

bool CustomerInteractablesManager::IsOccupied(const ICustomerInteractable* interactable) {
    return Contains(occupiedCustomerInteractables, interactable);
}

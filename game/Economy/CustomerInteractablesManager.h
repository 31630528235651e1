#pragma once
// The scene's bookkeeping of customer spots: which are free and which are booked. Spots register
// themselves as free when they come up and leave both lists when they go (disabled or
// destroyed), so a customer can never book a spot that is no longer there.
//
// Entries are checked references to the spot's component; lists are pruned of destroyed spots
// whenever they are read.

#include <vector>

#include "Economy/ICustomerInteractable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CustomerInteractablesManager : public engine::Component {
public:
    /// Appends `interactable` to the free list; a spot already listed (free or booked) is not
    /// listed twice.
    void RegisterInteractable(ICustomerInteractable* interactable);
    /// Removes `interactable` from both lists (the spot went away).
    void UnregisterInteractable(ICustomerInteractable* interactable);
    bool IsInteractableAvailable();
    /// Moves the first free spot to the booked list and returns it; with none free, logs
    /// "No customerInteractable is available!" and returns null.
    ICustomerInteractable* BookCustomerInteractable();
    /// Moves a booked spot back to the free list. A spot that is not booked (never booked, or
    /// unregistered meanwhile) is left alone, so a spot that went away does not come back.
    void FreeCustomerInteractable(ICustomerInteractable* interactable);

    int FreeCount();
    int OccupiedCount();
    bool IsFree(const ICustomerInteractable* interactable);
    bool IsOccupied(const ICustomerInteractable* interactable);

private:
    using Entry = engine::Ref<engine::Component>;

    static ICustomerInteractable* Resolve(const Entry& entry);
    static void Prune(std::vector<Entry>& list);
    static bool Contains(const std::vector<Entry>& list, const ICustomerInteractable* interactable);
    static bool Remove(std::vector<Entry>& list, const ICustomerInteractable* interactable);

    std::vector<Entry> freeCustomerInteractables;
    std::vector<Entry> occupiedCustomerInteractables;
};

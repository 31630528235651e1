#pragma once
// A hand-over spot (trigger volume) beside a storage or an area: while a user stands in it, one
// item moves every interactionTime seconds between the user's carried stack and the storage
// (Take: storage to user; Put: user to storage) or the area (Put only).
//
// The user is a non-trigger collider tagged userMatchTag; its stack is the Stack on the
// collider's object, or else the first one under it (a carrier's back). Leaving the volume ends
// the hand-overs.
//
// Nothing is lost or made twice: an item moves only when its destination takes it. A take
// whose top item the user's stack refuses, and a put whose items find no free accepting place
// in the storage (or are not needed by the area), leave every item where it was. Money for an
// area is not carried: a put to an area that still needs money, by a player with funds, sets
// the area draining the level player's funds (Area::SetDeductFunds) instead of handing goods.

#include <string>

#include "Economy/StackableItemDescription.h"
#include "Economy/UserInteractionType.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

class Area;
class Stack;
class Storage;

class UserInteractionHandler : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    UserInteractionType storageUseType = UserInteractionType::None;
    std::string userMatchTag;    ///< tag of the user's collider
    float interactionTime = 0.5f;  ///< seconds between hand-overs, >= 0 (0: every frame)
    bool useStorage = true;      ///< hand over with targetStorage; false: with area
    engine::Ref<Storage> targetStorage;
    engine::Ref<Area> area;
    engine::EventHook<> onUserTake;
    /// After a put, with the item handed over.
    engine::EventHook<StackableItemDescription*> onUserPut;

    // ---- State -----------------------------------------------------------------------------
    float storageUseTimer = 0.0f;  ///< seconds since the last hand-over
    engine::Ref<Stack> userStackCache;
    bool canStorageBeUsed = false;  ///< a user is inside

    // ---- Operations ------------------------------------------------------------------------
    /// The storage's first non-empty stack's top item onto the user's stack, when it fits.
    void TakeFromStorage();
    /// The highest item of the user's stack that the storage or area takes.
    void PutToStorage();

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onFrame() override;

private:
    bool IsUser(const engine::Collider& other) const;
    void PutIntoStorage(Stack& user, Storage& storage);
    void PutIntoArea(Stack& user, Area& target);
};

/*
 * Turns a user's stay in the trigger into timed hand-overs. Entering caches the user's stack and
 * restarts the timer, onFrame runs one take or put attempt per elapsed interval, and leaving
 * clears the cache and stops the attempts. Each transfer checks the destination before removing
 * anything from the source.
 */
#include "Economy/UserInteractionHandler.h"

#include "Economy/Area.h"
#include "Economy/Stack.h"
#include "Economy/Storage.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace {

void LogMissingUserStack() { engine::log::error("Couldn't push on stack as the user stack cache was invalid!"); }

bool LevelPlayerHasFunds() {
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    const GameFramework::PlayerController* player = level ? level->playerController.get() : nullptr;
    return player && player->Funds() > 0;
}

}  // namespace

bool UserInteractionHandler::IsUser(const engine::Collider& other) const {
    return !other.isTrigger && other.sceneObject().compareTag(userMatchTag);
}

void UserInteractionHandler::onTriggerEnter(engine::Collider& other) {
    if (!IsUser(other)) return;
    engine::SceneObject& user = other.sceneObject();
    Stack* stack = user.getComponent<Stack>();
    // The result may be null; the user then still counts as inside, and each take or put attempt
    // logs the missing stack.
    if (!stack) stack = user.getComponentInChildren<Stack>();
    userStackCache = stack;
    canStorageBeUsed = true;
    storageUseTimer = 0.0f;
}

void UserInteractionHandler::onTriggerExit(engine::Collider& other) {
    if (!IsUser(other)) return;
    userStackCache.reset();
    canStorageBeUsed = false;
}

void UserInteractionHandler::onFrame() {
    if (!canStorageBeUsed) return;
    storageUseTimer += world().time().deltaTime;
    if (storageUseTimer < interactionTime) return;
    // The timer restarts from zero and drops any excess. At 0.2 s per frame and an interval of 0.5
    // s, an attempt comes at 0.6 s and the next 0.6 s later. A long frame still gives a single
    // attempt.
    storageUseTimer = 0.0f;
    switch (storageUseType) {
        case UserInteractionType::Put: PutToStorage(); break;
        case UserInteractionType::Take: TakeFromStorage(); break;
        case UserInteractionType::None: break;
    }
}

void UserInteractionHandler::TakeFromStorage() {
    Stack* user = userStackCache.get();
    if (!user) {
        LogMissingUserStack();
        return;
    }
    if (!user->HasSpace()) return;
    if (!useStorage) {
        engine::log::error("TakeInteractionType not compatible with Area!");
        return;
    }
    Storage* storage = targetStorage.get();
    if (!storage) return;
    // Take() runs this same search, so the stack examined here is the one it pops from.
    const Stack* source = storage->GetFirstNonEmptyStack();
    // Looked at before it is taken: an item the user's stack refuses stays on the shelf.
    if (!source || !user->CanPush(source->Items().back().get())) return;
    StackableItemRef item = storage->Take();
    if (item && user->Push(item)) onUserTake.invoke();
}

void UserInteractionHandler::PutToStorage() {
    Stack* user = userStackCache.get();
    if (!user) {
        LogMissingUserStack();
        return;
    }
    if (useStorage) {
        if (Storage* storage = targetStorage.get()) PutIntoStorage(*user, *storage);
    } else if (Area* target = area.get()) {
        PutIntoArea(*user, *target);
    }
}

void UserInteractionHandler::PutIntoStorage(Stack& user, Storage& storage) {
    if (user.Empty() || !storage.HasSpace()) return;
    // Goes from the top down and hands over one item at most. With three items, index 2 is tried
    // first, and index 1 only if 2 has nowhere to go.
    for (int32_t i = user.Count() - 1; i >= 0; --i) {
        // This copy shares ownership, so the item stays valid for the hook after it leaves the
        // user's stack.
        const StackableItemRef item = user.Item(i);
        // A free place that accepts the kind, not only an accepting stack: an item with nowhere
        // to go stays on the user's stack.
        if (!storage.GetEmptyStackLocationWithType(item.get())) continue;
        storage.Put(item);
        user.RemoveItems({i});
        onUserPut.invoke(item.get());
        return;
    }
}

void UserInteractionHandler::PutIntoArea(Stack& user, Area& target) {
    // Money comes before goods. If the area needs funds but the player has none, goods can still
    // be handed over below, with draining switched off.
    if (target.NeedsFunds() && LevelPlayerHasFunds()) {
        target.SetDeductFunds(true);
        return;
    }
    target.SetDeductFunds(false);
    for (int32_t i = user.Count() - 1; i >= 0; --i) {
        const StackableItemRef item = user.Item(i);
        if (!target.NeedsResource(item.get())) continue;
        user.RemoveItems({i});
        target.AddResource(item.get(), 1);
        onUserPut.invoke(item.get());
        return;
    }
}

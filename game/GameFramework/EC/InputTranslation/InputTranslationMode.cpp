/*
 * Ties a mode to the hooks of one input mode and unties it again. OnValidate prepares the
 * connector, InitMode resolves it and subscribes, and CleanupMode or the destructor removes the
 * handlers. A record can reach the mode by two routes: OnInputEvent for the configured events, and
 * OnAnyInput for the broadcast to the world's receivers. Only the broadcast route checks isActive
 * here; a subclass that wants its translation to stop while inactive must check it too.
 */
#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "GameFramework/Core/GameContext.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/Core/IInputEvent.h"
#include "GameFramework/InputFramework/InputEventData.h"
#include "GameFramework/Utility/Utils.h"

namespace GameFramework::EC {

using InputFramework::InputEventData;
using InputFramework::InputManager;
using InputFramework::InputMode;

InputMode* InputConnector::ConnectedInputMode() const {
    InputManager* manager = inputManager.get();
    if (!manager) return nullptr;
    const std::vector<InputMode*>& modes = manager->InputModes();
    // Positions count from 1: with 3 modes, 1 to 3 are accepted and 3 reads element 2, while 0 and
    // 4 give null.
    if (connectedInputModeIdx < 1 || static_cast<size_t>(connectedInputModeIdx) > modes.size()) return nullptr;
    return modes[static_cast<size_t>(connectedInputModeIdx - 1)];
}

InputTranslationMode::~InputTranslationMode() {
    // A mode destroyed without CleanupMode (its component torn down some other way) must still
    // not leave handlers that point at it.
    Unsubscribe();
}

Entity* InputTranslationMode::GetEntity() const { return entity.get(); }

void InputTranslationMode::OnValidate() {
    if (!inputConnection) inputConnection.emplace();
    inputConnection->inputManager = manualReferenceToInputManager ? inputManagerManualReference.get() : nullptr;
}

// Both handlers capture this, so each id is recorded with its hook; a handler added without that
// record could not be removed before the mode dies.
void InputTranslationMode::Subscribe(InputMode::Hook& hook, bool translation) {
    const engine::SubscriptionId id =
        translation ? hook.addListener([this](InputEventData* ied) { OnInputEvent(ied); })
                    : hook.addListener([this](InputEventData* ied) { OnAnyInput(ied); });
    subscriptions.push_back({&hook, id});
}

void InputTranslationMode::Unsubscribe() {
    // The stored hook pointers are raw and lead into the manager's modes, so they may be followed
    // only while the manager lives. Clearing the list afterwards makes the destructor's call after
    // CleanupMode a no-op.
    if (subscribedManager) {
        for (const Subscription& s : subscriptions) s.hook->removeListener(s.id);
    }
    subscriptions.clear();
    subscribedManager.reset();
}

void InputTranslationMode::InitMode(Entity* e) {
    // A second call would add every handler again, and each record would then be handled twice.
    if (isInitialized) return;
    entity = e;
    const std::string entityName = e ? e->sceneObject().name() : std::string("<none>");
    if (!inputConnection) {
        engine::log::error("Input connection in InputTranslationMode of entity " + entityName + " was invalid!");
    } else {
        InputMode* mode = inputConnection->ConnectedInputMode();
        // The lookup by tag runs whenever the connector yields no mode, be it for lack of a
        // manager or because the index does not fit the one it has.
        if (!mode) {
            inputConnection->inputManager =
                Utility::Utils::FindInLevel<InputManager>(InputManager::kTag, true);
            mode = inputConnection->ConnectedInputMode();
            InputManager* manager = inputConnection->inputManager.get();
            // An index of 0 or less means deliberately unconnected, so only a positive index that
            // finds nothing is reported.
            if (!mode && manager && inputConnection->connectedInputModeIdx > 0)
                engine::log::warning("InputTranslationMode of entity " + entityName + " is connected to input mode " +
                                     std::to_string(inputConnection->connectedInputModeIdx) + " but " +
                                     manager->sceneObject().name() + " has " +
                                     std::to_string(manager->InputModes().size()) +
                                     " input modes (counted from 1); nothing connected.");
        }
        if (mode) {
            // Unsubscribe skips the hooks when this Ref is empty, so it must be set along with the
            // subscriptions.
            subscribedManager = inputConnection->inputManager;
            for (InputConnectionEvent event : connectedInputEvents) {
                switch (event) {
                case InputConnectionEvent::StartInput: Subscribe(mode->onInputStart, true); break;
                case InputConnectionEvent::UpdateInput: Subscribe(mode->onInputUpdate, true); break;
                case InputConnectionEvent::EndInput: Subscribe(mode->onInputEnd, true); break;
                // Entries are not merged: StartInput listed beside AnyInput puts two translation
                // handlers on onInputStart. AnyInput alone gives seven subscriptions, four here
                // and three for the broadcast.
                case InputConnectionEvent::AnyInput:
                    Subscribe(mode->onInputStart, true);
                    Subscribe(mode->onInputUpdate, true);
                    Subscribe(mode->onInputEnd, true);
                    Subscribe(mode->onInputEvent, true);
                    break;
                }
            }
            Subscribe(mode->onInputStart, false);
            Subscribe(mode->onInputUpdate, false);
            Subscribe(mode->onInputEnd, false);
        }
    }
    // Set before OnInit because overrides read it there. No OnActivate call follows, so a mode
    // active from the start must do its activation work in OnInit.
    isActive = isActiveAtStart;
    OnInit();
    isInitialized = true;
}

// OnCleanup runs first, while the subscriptions are still in place.
void InputTranslationMode::CleanupMode() {
    OnCleanup();
    Unsubscribe();
}

// The flag changes before the callback, so an override sees the new state. Nothing checks the old
// state: activating an active mode runs OnActivate again.
void InputTranslationMode::ActivateMode() {
    isActive = true;
    OnActivate();
}
void InputTranslationMode::ActivateMode(int cIdx) {
    isActive = true;
    OnActivate(cIdx);
}
void InputTranslationMode::ActivateMode(const ITMIdentificationInfo* info) {
    isActive = true;
    OnActivate(info);
}
void InputTranslationMode::DeactivateMode() {
    isActive = false;
    OnDeactivate();
}
void InputTranslationMode::DeactivateMode(int cIdx) {
    isActive = false;
    OnDeactivate(cIdx);
}
void InputTranslationMode::DeactivateMode(const ITMIdentificationInfo* info) {
    isActive = false;
    OnDeactivate(info);
}

void InputTranslationMode::OnAnyInput(InputEventData* ied) {
    if (!isActive || !ied) return;
    Entity* e = entity.get();
    // A mode without a live entity falls back to the current world, and drops the record if there
    // is none.
    engine::World* world = e ? &e->world() : engine::World::current();
    if (!world) return;
    GameContext::Of(*world).inputReceivers.Dispatch(*ied);
}

}  // namespace GameFramework::EC

#pragma once
// Base of the input translation modes an InputTranslationComponent owns. A mode listens to one
// input mode of the InputManager (its connector) and turns the records it receives into
// something its entity does (OnInputEvent); while active it also hands every start, update and
// end record to each live IInputEvent component of its world (OnAnyInput, through the world's
// registered receivers: no walk of the world per record).
//
// Lifecycle: created from its archetype entry (inactive until initialised) -> InitMode by the
// entity (isActive = isActiveAtStart, hooks subscribed once) -> activated / deactivated any
// number of times (never re-subscribing) -> CleanupMode when the component is destroyed.
//
// Subscriptions: every handler this mode adds to an input mode's hooks is removed again in
// CleanupMode, so a destroyed component leaves nothing behind that would call into freed
// modes. When the input manager is gone first, its hooks are gone with it.

#include <optional>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "GameFramework/InputFramework/InputManager.h"

namespace GameFramework::InputFramework {
class InputEventData;
class IInputEvent;
}  // namespace GameFramework::InputFramework

namespace GameFramework::EC {

class Entity;

/// Which lifecycle events of the connected input mode a translation mode receives.
enum class InputConnectionEvent { StartInput = 0, UpdateInput = 1, EndInput = 2, AnyInput = 3 };

/// Which input mode a translation mode listens to.
struct InputConnector {
    engine::Ref<InputFramework::InputManager> inputManager;
    /// Position of the input mode in the manager's InputModes(), counted from 1; 0 (or any value
    /// out of range) means none.
    int connectedInputModeIdx = 0;

    int ConnectedInputModeIdx() const { return connectedInputModeIdx; }
    void SetInputManagerManualReference(InputFramework::InputManager* manager) { inputManager = manager; }
    /// The connected input mode, or null.
    InputFramework::InputMode* ConnectedInputMode() const;
};

/// Names a mode of a component by its position (points of interest keep these).
class ITMIdentificationInfo {
public:
    ITMIdentificationInfo() = default;
    explicit ITMIdentificationInfo(int modeIdx) : modeIdx(modeIdx) {}
    virtual ~ITMIdentificationInfo() = default;
    int ModeIdx() const { return modeIdx; }

    int modeIdx = -1;
};

/// Names a transform info inside a transform mode as well.
class TransformITMIdentificationInfo : public ITMIdentificationInfo {
public:
    TransformITMIdentificationInfo() = default;
    TransformITMIdentificationInfo(int modeIdx, int inputInfoIdx) : ITMIdentificationInfo(modeIdx), inputInfoIdx(inputInfoIdx) {}
    int InputInfoIdx() const { return inputInfoIdx; }

    int inputInfoIdx = -1;
};

class InputTranslationMode : public engine::DataObject {
public:
    // Designer fields.
    /// Take the manager from inputManagerManualReference instead of looking it up by tag.
    bool manualReferenceToInputManager = false;
    engine::Ref<InputFramework::InputManager> inputManagerManualReference;
    /// Created by OnValidate when missing.
    std::optional<InputConnector> inputConnection;
    std::vector<InputConnectionEvent> connectedInputEvents;
    bool isActiveAtStart = true;
    /// Inactive modes get no per-frame update and no IInputEvent broadcast.
    bool isActive = true;

    ~InputTranslationMode() override;

    // Called by the owning component.
    void InitMode(Entity* e);
    void LevelLoaded() { OnLevelLoaded(); }
    void UpdateMode(float dt) {
        if (isActive) OnUpdate(dt);
    }
    /// OnCleanup, then every subscription this mode made is removed.
    void CleanupMode();

    void ActivateMode();
    void ActivateMode(int cIdx);
    void ActivateMode(const ITMIdentificationInfo* info);
    void DeactivateMode();
    void DeactivateMode(int cIdx);
    void DeactivateMode(const ITMIdentificationInfo* info);

    /// While active: every active IInputEvent component of the world gets the record, in the
    /// order the components were created.
    void OnAnyInput(InputFramework::InputEventData* ied);

    bool IsInitialized() const { return isInitialized; }
    Entity* GetEntity() const;
    /// Handlers currently added to input mode hooks (for tests and diagnostics).
    size_t SubscriptionCount() const { return subscriptions.size(); }

    // Virtual operations, empty unless a mode overrides them.
    /// Creates inputConnection when missing; its manager is the manual reference when
    /// manualReferenceToInputManager is set, otherwise none (looked up by tag at InitMode).
    virtual void OnValidate();
    virtual void OnInit() {}
    virtual void OnLevelLoaded() {}
    virtual void OnActivate(const ITMIdentificationInfo* /*info*/) {}
    virtual void OnActivate(int /*cIdx*/) {}
    virtual void OnActivate() {}
    virtual void OnStart() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    /// `dt` in seconds (the owning component's tick).
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnEnd() {}
    virtual void OnDeactivate(const ITMIdentificationInfo* /*info*/) {}
    virtual void OnDeactivate(int /*cIdx*/) {}
    virtual void OnDeactivate() {}
    virtual void OnCleanup() {}
    /// The mode's translation of one record.
    virtual void OnInputEvent(InputFramework::InputEventData* /*ied*/) {}

protected:
    engine::Ref<Entity> entity;

private:
    struct Subscription {
        InputFramework::InputMode::Hook* hook;
        engine::SubscriptionId id;
    };
    void Subscribe(InputFramework::InputMode::Hook& hook, bool translation);
    void Unsubscribe();

    bool isInitialized = false;
    // The hooks belong to an input mode of this manager; they are only touched while it lives.
    engine::Ref<InputFramework::InputManager> subscribedManager;
    std::vector<Subscription> subscriptions;
};

}  // namespace GameFramework::EC

#pragma once
// Connects an entity to the InputManager: owns the designer's input translation modes, each of
// which listens to one input mode and turns its records into what the entity does (steering,
// transform changes, designer hooks). Game code switches modes on and off by their position in
// InputTranslationModes().
//
// Lifecycle: modes built from the archetype entries on creation (and validated, the load-time
// stand-in for the editor's validation) -> InitMode on each at entity initialisation ->
// OnLevelLoaded on each at GameStart -> OnUpdate of the active ones every tick -> CleanupMode on
// each when destroyed, which also removes every handler the modes added to the input modes.
// Disabling the component stops the ticks, not the subscriptions.

#include <vector>

#include "GameFramework/EC/Core/EntityComponent.h"
#include "GameFramework/EC/InputTranslation/InputTranslationModeArchetype.h"

namespace GameFramework::EC {

class InputTranslationComponent : public EntityComponent {
public:
    // Designer fields.
    std::vector<InputTranslationModeArchetype> inputTranslationModeArchetypes;

    const std::vector<InputTranslationMode*>& InputTranslationModes() const { return inputTranslationModes; }

    // Out-of-range positions and missing infos do nothing.
    void ActivateMode(int idx);
    void ActivateMode(int idx, int cIdx);
    void ActivateMode(const ITMIdentificationInfo* info);
    void DeactivateMode(int idx);
    void DeactivateMode(int idx, int cIdx);
    void DeactivateMode(const ITMIdentificationInfo* info);
    /// Deactivates every mode (OnDeactivate with no info), then activates the one `info` names.
    void SwitchToInputTranslationMode(const ITMIdentificationInfo* info);

    /// Called on every component when a game starts: the modes learn that the level is loaded.
    void GameStart();

    void onCreate() override;
    void onDestroy() override;

protected:
    void OnInit() override;
    void OnUpdate(float dt) override;

private:
    InputTranslationMode* ModeAt(int idx) const;

    std::vector<InputTranslationMode*> inputTranslationModes;
};

}  // namespace GameFramework::EC

#pragma once
// Plays a chain of cutscenes (timeline directors). From `startingCutsceneIndex`, each stopped
// cutscene either asks its dialog (through `dialogChoiceManagerRef`) and plays the cutscene its
// answer names, or plays the next one in the list; after the last one the mechanic ends with a
// CinematicsResult.
//
// The manager listens to exactly one director at a time, the one it is playing, and only while
// it runs: a director met twice in a chain (an answer that goes back) reports its stop once.
//
// Mechanic name "Cinematics"; definition CinematicsDefinition.

#include <cstdint>
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "Mechanics/BaseMechanicManager.h"
#include "Mechanics/CinematicsRecords.h"

namespace engine {
class PlayableDirector;
}

namespace Mechanics {

class DialogChoiceManager;

class CinematicsManager : public BaseMechanicManager {
public:
    CinematicsManager() { InitDefaultDefinitions(); }

    engine::Ref<DialogChoiceManager> dialogChoiceManagerRef;

    void onDestroy() override;

    engine::PlayableDirector* CurrentCutscene() const { return currentCutscene.get(); }
    int32_t ActiveCutsceneIndex() const { return activeCutsceneIndex; }

protected:
    MechanicDefinitionPtr GetDefaultDefinitionObject() override { return std::make_shared<CinematicsDefinition>(); }
    std::string GetMechanicName() override { return "Cinematics"; }
    bool OnSetup() override;
    void OnStart() override;
    void OnComplete() override;

private:
    /// Makes cutscene `index` the current one and listens to its director alone.
    bool SelectCutscene(int32_t index);
    void Listen(engine::PlayableDirector* director);
    void StopListening();
    void OnCutsceneStopped(engine::PlayableDirector& director);
    void OnDialogAnswered(const MechanicResultPtr& result);
    void PlayCurrent();

    std::shared_ptr<CinematicsDefinition> cinematicsDefinition;
    engine::Ref<engine::PlayableDirector> currentCutscene;
    int32_t activeCutsceneIndex = 0;
    engine::Ref<engine::PlayableDirector> listenedDirector;
    engine::SubscriptionId stopSubscription = 0;
};

}  // namespace Mechanics

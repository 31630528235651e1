#pragma once
// Shows a character's statements one after another in the HUD's speech bubble. For each
// statement the bubble's text changes and, when the statement has a camera, the camera manager
// focuses it (with the statement's blend when `overrideBlend`). A blend longer than 0.05 s
// hides the bubble while it runs (`hideSpeechBubbleWhileBlending`); then the text stays for its
// duration. After the last one, and `durationToWaitAfterSpeechCompletion`, the bubble hides
// (unless `keepLastSpeechBubbleActive`) and the mechanic ends with a SpeechResult.
//
// Mechanic name "Speech"; definition SpeechDefinition.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "Mechanics/BaseMechanicManager.h"
#include "Mechanics/SpeechRecords.h"

namespace Mechanics {

class SpeechBubble;

class SpeechManager : public BaseMechanicManager {
public:
    SpeechManager() { InitDefaultDefinitions(); }

    /// Set in data to use a bubble of its own instead of the HUD's.
    bool overrideSpeechBubbleRef = false;
    engine::Ref<SpeechBubble> speechBubble;

    /// Blends at or below this many seconds keep the bubble up.
    static constexpr float kShortestHiddenBlend = 0.05f;

    void onDestroy() override;

protected:
    MechanicDefinitionPtr GetDefaultDefinitionObject() override { return std::make_shared<SpeechDefinition>(); }
    std::string GetMechanicName() override { return "Speech"; }
    void OnAwake() override;
    bool OnSetup() override;
    void OnStart() override;

private:
    engine::Routine Speak(std::shared_ptr<SpeechDefinition> definition);
    void FocusStatementCamera(const SpeechStatement& statement);
    SpeechBubble* Bubble();

    std::shared_ptr<SpeechDefinition> speechDefinition;
    engine::RoutineHandle speaking;
};

}  // namespace Mechanics

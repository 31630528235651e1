#pragma once
// The data of a cinematic: its cutscenes (each a timeline director, optionally followed by a
// dialog whose answer picks the next cutscene), the definition a CinematicsManager runs, and
// its (empty) result.

#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "Mechanics/BaseMechanicDefinition.h"
#include "Mechanics/BaseMechanicResult.h"
#include "Mechanics/DialogChoiceRecords.h"

namespace engine {
class PlayableDirector;
}

namespace Mechanics {

struct CutsceneData {
    engine::Ref<engine::PlayableDirector> cutscenePlayable;
    /// When it stops, ask `dialogAtCutsceneEnd`; the answer k plays cutscene
    /// `cutscenesToPlayAccordingToDialogs[k]` next.
    bool showOptionsOnEnd = false;
    std::shared_ptr<DialogChoiceDefinition> dialogAtCutsceneEnd;
    std::vector<int32_t> cutscenesToPlayAccordingToDialogs;  ///< a cutscene index per answer
    float postResolutionWaitTime = 1.0f;  ///< seconds; carried for the scenes that pace by it
};

class CinematicsDefinition : public BaseMechanicDefinition {
public:
    std::vector<CutsceneData> cutscenes;
    int32_t startingCutsceneIndex = 0;
    std::optional<std::type_index> GetManagerType() const override;
};

class CinematicsResult : public BaseMechanicResult {};

}  // namespace Mechanics

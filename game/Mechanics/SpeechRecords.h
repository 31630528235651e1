#pragma once
// The data of a character's speech: its statements (text, how long it shows, an optional camera
// with its blend), the definition a SpeechManager runs, and its (empty) result.

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/camera/BlendDefinition.h"
#include "engine/core/Ref.h"
#include "Mechanics/BaseMechanicDefinition.h"
#include "Mechanics/BaseMechanicResult.h"

namespace engine::camera {
class VirtualCamera;
}

namespace Mechanics {

struct SpeechStatement {
    float statementDuration = 2.0f;  ///< seconds the text shows
    std::string statementText;
    bool statementHasCamera = false;
    engine::Ref<engine::camera::VirtualCamera> statementCamera;
    bool overrideBlend = false;  ///< force `blendStyle` and `blendTime` on the change to the camera
    /// Hide the bubble during `blendTime` (when it exceeds 0.05 s).
    bool hideSpeechBubbleWhileBlending = true;
    engine::camera::BlendStyle blendStyle = engine::camera::BlendStyle::EaseInOut;
    float blendTime = 1.0f;  ///< seconds
};

class SpeechDefinition : public BaseMechanicDefinition {
public:
    std::vector<SpeechStatement> speechStatements;
    bool keepLastSpeechBubbleActive = true;
    float durationToWaitAfterSpeechCompletion = 0.0f;  ///< seconds
    std::optional<std::type_index> GetManagerType() const override;
};

class SpeechResult : public BaseMechanicResult {};

}  // namespace Mechanics

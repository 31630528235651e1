/*
 * Builds the common part of every input record and stores ray hits in it. Mode, lifecycle state
 * and the taking-place flag are fixed at construction, while position and hit can be set later.
 */
#include "GameFramework/InputFramework/InputEventData.h"

namespace GameFramework::InputFramework {

InputEventData::InputEventData(InputModeType modeType, InputLifecycleState state, bool isInputTakingPlace,
                               engine::SceneObject* inputHitGameObject, glm::vec2 screenPosition,
                               glm::vec3 inputWorldLocation)
    : modeType_(modeType),
      lifecycleState_(state),
      isInputTakingPlace_(isInputTakingPlace),
      inputHitGameObject_(inputHitGameObject),
      screenPosition_(screenPosition),
      inputWorldLocation_(inputWorldLocation) {}

// Position and world location start at zero and the hit empty, from the member initialisers.
InputEventData::InputEventData(InputModeType modeType, InputLifecycleState state, bool isInputTakingPlace)
    : modeType_(modeType), lifecycleState_(state), isInputTakingPlace_(isInputTakingPlace) {}

void InputEventData::SetInputHitInfo(engine::SceneObject* inputHitGameObject, glm::vec3 inputWorldLocation) {
    inputHitGameObject_ = inputHitGameObject;
    inputWorldLocation_ = inputWorldLocation;
}

}  // namespace GameFramework::InputFramework

/*
 * Moves the effector's own object onto a pile. OnModifyProperty picks a stack point, in list order
 * or at random, measures its pile, parents the object there and places it past the others. It then
 * updates the point's count, whose completion flag steers the next ordered choice.
 */
#include "GameFramework/Effectors/Stacker.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "GameFramework/GameManager.h"

namespace GameFramework::Effectors {

namespace {

engine::Routine WarnAfter(float countdown) {
    co_await engine::wait::seconds(countdown);
    engine::log::warning(
        "Effect Countdown is currently unavailable for Stacking. Please write new functionality in the space provided.");
}

}  // namespace

void Stacker::OnModifyProperty() {
    if (stackPoints.empty()) {
        engine::log::error("No stack points have been defined");
        return;
    }
    int chosen = -1;
    if (nextStackUponCompletionOfPreviousOnly) {
        for (size_t i = 0; i < stackPoints.size(); ++i)
            if (stackPoints[i] && !stackPoints[i]->StackIsComplete()) {
                // The first incomplete point in list order wins; null entries are skipped.
                chosen = static_cast<int>(i);
                break;
            }
        // All complete: keep piling onto the last choice, beyond its size.
        if (chosen < 0) chosen = currentStack;
    } else {
        chosen = engine::random().range(0, static_cast<int>(stackPoints.size()));
    }
    currentStack = chosen;
    // The index can still be -1 here, when ordered mode finds no open point and nothing was chosen
    // before.
    StackPoint* point = chosen >= 0 && chosen < static_cast<int>(stackPoints.size()) ? stackPoints[static_cast<size_t>(chosen)].get() : nullptr;
    if (!point) {
        engine::log::error("Stacker needs to be used in conjunction with StackPoints.");
        return;
    }
    // Measured before parenting, or the object would count itself as part of the pile beneath it.
    const glm::vec3 bounds = point->GetStackBounds();
    engine::Transform& t = transform();
    t.setParent(&point->transform(), false);
    t.setLocalPosition((bounds + point->StackOffset()) * point->StackDirection());
    t.setLocalRotation(glm::quat(glm::radians(rotationAfterStacking)));
    t.setLocalScale(scaleAfterStacking);
    // An endless point is neither counted nor completed here, so ordered mode stays on it. With a
    // stackSize of 10, the tenth object completes the point.
    if (point->StackHasFiniteSize()) {
        point->SetStackPileCount(point->StackPileCount() + 1);
        if (point->StackPileCount() >= point->StackSize()) point->SetStackIsComplete(true);
    }
    if (hasEffectCountdown) GameManager::StartPersistentRoutine(WarnAfter(effectCountdown));
}

}  // namespace GameFramework::Effectors

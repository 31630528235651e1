/*
 * Compares the two positions each frame while observing and reports the outcome once per start
 * through SequenceCompleted.
 */
#include "Mechanics/ReachLocationSequence.h"

#include <glm/geometric.hpp>

namespace Mechanics {

void ReachLocationSequence::SequenceStarted() {
    notifiedOnce = false;
    isObserving = transformToObserve && targetLocationTransform;
}

void ReachLocationSequence::onFrame() {
    BaseSequence::onFrame();
    if (!isObserving || notifiedOnce) return;
    const engine::SceneObject* observed = transformToObserve.get();
    const engine::SceneObject* target = targetLocationTransform.get();
    if (!observed || !target) {
        notifiedOnce = true;
        isObserving = false;
        SequenceCompleted(false);
        return;
    }
    // A distance equal to the tolerance already counts as reached.
    if (glm::distance(observed->transform().position(), target->transform().position()) > tolerance) return;
    // The flags change before SequenceCompleted, so a restart from inside that call would keep its
    // fresh values.
    notifiedOnce = true;
    isObserving = false;
    SequenceCompleted(true);
}

}  // namespace Mechanics

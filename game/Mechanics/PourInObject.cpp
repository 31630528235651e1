/*
 * Switches the pouring audio and the pouring point together, with startedPouring filtering out
 * repeated calls, and passes on the first accepted completion.
 */
#include "Mechanics/PourInObject.h"

#include "engine/core/World.h"

namespace Mechanics {

void PourInObject::onCreate() { cameraFollower = world().findObjectOfType<CameraAudioManager>(); }

void PourInObject::StartPouring() {
    if (startedPouring || !RunningFor("StartPouring")) return;
    startedPouring = true;
    if (CameraAudioManager* audio = cameraFollower.get()) audio->OnPouringStart();
    ShowPouringPoint(true);
}

// RunningFor is not asked here, so a started pour can be stopped whatever it would answer.
void PourInObject::PausePouring() {
    if (!startedPouring) return;
    startedPouring = false;
    if (CameraAudioManager* audio = cameraFollower.get()) audio->OnPouringStop();
    ShowPouringPoint(false);
}

void PourInObject::OnPouringComplete(bool wasSuccessful) {
    if (!RunningFor("OnPouringComplete")) return;
    // The first accepted call sees 0 and goes on; the second sees 1 and returns.
    if (numberOfTimesSequenceCompleteCalled++ > 0) return;
    CompleteStep(wasSuccessful, "OnPouringComplete");
}

void PourInObject::ShowPouringPoint(bool shown) {
    if (engine::SceneObject* point = pouringPoint.get()) point->setActive(shown);
}

}  // namespace Mechanics

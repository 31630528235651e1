#pragma once
// The pouring step: pouring starts and pauses as the player's hold begins and ends (bound by
// designers), showing `pouringPoint` (the stream) while it runs and telling the scene's
// CameraAudioManager. Whatever measures the pour (a filling liquid) calls OnPouringComplete;
// the first such call resolves the step.

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "Mechanics/CameraAudioManager.h"
#include "Mechanics/DrinkStep.h"

namespace Mechanics {

class PourInObject : public DrinkStep {
public:
    engine::Ref<engine::SceneObject> pouringObject;
    /// The stream, shown only while pouring.
    engine::Ref<engine::SceneObject> pouringPoint;

    /// Acts once until paused, while the step runs.
    void StartPouring();
    /// Acts only while pouring.
    void PausePouring();
    void OnPouringComplete(bool wasSuccessful);

    bool StartedPouring() const { return startedPouring; }
    int32_t NumberOfTimesSequenceCompleteCalled() const { return numberOfTimesSequenceCompleteCalled; }
    CameraAudioManager* CameraFollower() const { return cameraFollower.get(); }

    void onCreate() override;

protected:
    void OnStepStarted() override { numberOfTimesSequenceCompleteCalled = 0; }

private:
    void ShowPouringPoint(bool shown);

    engine::Ref<CameraAudioManager> cameraFollower;
    int32_t numberOfTimesSequenceCompleteCalled = 0;
    bool startedPouring = false;
};

}  // namespace Mechanics

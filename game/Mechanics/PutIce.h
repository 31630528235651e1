#pragma once
// The ice step: the cubes of `iceList` go into the glass one by one, the current cube being
// iceList[icePut]: only its input modes are on, from the step's start (the other cubes wait with
// theirs off, so none can be handled before the ice's turn). The vessel's trigger reports each
// arrival (OnPutIce); whatever catches a cube that misses reports it (OnDropIce). Enough
// arrivals resolve the step as a success, and half a second later every cube of the list is
// frozen where it lies (kinematic, no gravity, collider off, input off). Too few cubes left to
// reach the number required resolve it as a failure. A new run counts from the first cube again.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "Mechanics/DrinkStep.h"

namespace Mechanics {

class PutIce : public DrinkStep {
public:
    static constexpr float kFreezeDelay = 0.5f;  ///< seconds from the last arrival to the freeze

    engine::Ref<engine::SceneObject> container;
    int32_t numberOfIceRequired = 3;
    /// Entities with an InputTranslationComponent, a rigid body and a collider.
    std::vector<engine::Ref<engine::SceneObject>> iceList;

    /// iceList[icePut], or null past the end of the list.
    engine::SceneObject* GetCurrentIce() const;
    bool IsInIceList(const engine::SceneObject* ice) const;
    /// A cube arrived in the container: it becomes the container's child and counts.
    void OnPutIce(bool wasSuccessful, engine::SceneObject* ice);
    /// A cube fell outside: it leaves the list for good.
    void OnDropIce(engine::SceneObject* c);

    int32_t IcePut() const { return icePut; }
    bool IsExec() const { return isExec; }

protected:
    void OnStepStarted() override;

private:
    engine::Routine FreezeCubesLater();
    void FreezeCubes();

    int32_t icePut = 0;
    bool isExec = false;  // finished: the step no longer takes cubes
};

}  // namespace Mechanics

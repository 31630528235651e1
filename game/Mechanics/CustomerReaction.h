#pragma once
// The step after a queue customer's order was attempted: the customer served last (position
// ActiveIndex - 1 of the requisition on the same object) celebrates when the preconditions'
// outcome was positive, else regrets (animator triggers "Celebrate" / "Regret"), and the step
// completes successfully after that animation. The Background canvas's animator gets its bool
// "Active" cleared as the step starts.

#include "Mechanics/BaseSequence.h"
#include "engine/core/Ref.h"

namespace engine::anim {
class Animator;
}

namespace Mechanics {

class CustomerRequisition;

class CustomerReaction : public BaseSequence {
public:
    engine::Ref<CustomerRequisition> customerRequisition;  ///< found on the same object on creation

    void onCreate() override;
    void SequenceStarted() override;

private:
    engine::Routine React(bool celebrate, engine::Ref<engine::anim::Animator> customerAnim);
};

}  // namespace Mechanics

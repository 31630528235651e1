/*
 * Makes the queue classes known to the type registry under the names that designer data uses for
 * them, their fields and their callable methods. The strings are the data's keys, so a member
 * renamed in C++ must keep its string.
 */
#include "Mechanics/CustomerQueueTypes.h"

#include "Mechanics/CustomerReaction.h"
#include "Mechanics/CustomerRequisition.h"
#include "Mechanics/NPC.h"
#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiImage.h"

namespace Mechanics {

void RegisterCustomerQueueTypes(engine::TypeRegistry& r) {
    r.component<NPC>("NPC")
        .fullName("Mechanics.NPC")
        .field("moveSpeed", &NPC::moveSpeed)
        .field("rotateSpeed", &NPC::rotateSpeed)
        .method("RevertRotation", &NPC::RevertRotation);
    // The second argument names the base type. customersToday and moveQueueForward are left out
    // because the step fills and sets them itself at run time.
    r.component<CustomerRequisition>("CustomerRequisition", "BaseSequence")
        .fullName("Mechanics.CustomerRequisition")
        .field("customerQueueGap", &CustomerRequisition::customerQueueGap)
        .field("activeCustomerRequiredRotation", &CustomerRequisition::activeCustomerRequiredRotation)
        .field("queueMovementSpeed", &CustomerRequisition::queueMovementSpeed)
        .field("queueRotateSpeed", &CustomerRequisition::queueRotateSpeed)
        .field("drinkSprite", &CustomerRequisition::drinkSprite)
        .field("activeIndex", &CustomerRequisition::activeIndex)
        .method("InitializeQueue", &CustomerRequisition::InitializeQueue);
    // No fields are offered: the one reference is looked up on creation.
    r.component<CustomerReaction>("CustomerReaction", "BaseSequence").fullName("Mechanics.CustomerReaction");
}

}  // namespace Mechanics

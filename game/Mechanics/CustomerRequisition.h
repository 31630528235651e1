#pragma once
// The queue at a drink-making counter, as a step of a story level. The requisition's children
// are the queue's customers (NPC), one per child, in sibling order; at the first run they stand
// at centerOfAttention + customerQueueGap x (i + 1). Each run turns the customer served last back
// to its former heading, walks the whole line one gap forward and lets the new front customer
// (position ActiveIndex) turn to activeCustomerRequiredRotation and order: the ordered picture
// shows in drinkSprite, and after the customer's animation the step completes. ActiveIndex then
// counts that customer as served.
//
// The queue is read anew from the children at every run, so each customer is listed once and a
// customer already served is never asked to order again; with every customer served, a run
// logs that the queue is empty and nobody orders.

#include <vector>

#include <glm/vec3.hpp>

#include "Mechanics/BaseSequence.h"
#include "engine/core/Ref.h"

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class UiImage;
}

namespace Mechanics {

class NPC;

class CustomerRequisition : public BaseSequence {
public:
    // ---- Designer data ---------------------------------------------------------------------
    glm::vec3 customerQueueGap{3.0f, 0.0f, 0.0f};                ///< metres between customers
    glm::vec3 activeCustomerRequiredRotation{0.0f, -90.0f, 0.0f};  ///< Euler degrees of the ordering customer
    float queueMovementSpeed = 5.0f;  ///< metres per second, given to every customer
    float queueRotateSpeed = 5.0f;    ///< turns per second, given to every customer
    engine::Ref<engine::ui::UiImage> drinkSprite;  ///< shows the ordered drink; may be unset

    // ---- State -----------------------------------------------------------------------------
    std::vector<engine::Ref<NPC>> customersToday;
    int activeIndex = 0;  ///< customers served so far
    bool moveQueueForward = false;

    const std::vector<engine::Ref<NPC>>& CustomersToday() const { return customersToday; }
    void SetCustomersToday(std::vector<engine::Ref<NPC>> value) { customersToday = std::move(value); }
    int ActiveIndex() const { return activeIndex; }
    void SetActiveIndex(int value) { activeIndex = value; }
    /// The customer at `index` of the queue, or null.
    NPC* CustomerAt(int index) const;

    /// Lists the children's customers (once each) and gives them their places and speeds.
    void InitializeQueue();
    /// The front customer orders: its drink shows, and after as many seconds as `customerAnim`
    /// plays clips on its first layer (1 without an animator) the step completes.
    void OrderNow(bool wasSuccessful, engine::anim::Animator* customerAnim);

    void SequenceStarted() override;
    void SequenceCompleted(bool wasSuccessful) override;

    void onStart() override;
    void onFrame() override;

private:
    engine::Routine AdvanceQueue();
    engine::Routine Ordering(bool wasSuccessful, engine::Ref<engine::anim::Animator> customerAnim);
    void MoveQueueForward();
};

}  // namespace Mechanics

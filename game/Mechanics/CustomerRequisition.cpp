/*
 * Serves one queue customer per run. The start relists the children and launches AdvanceQueue,
 * which lets the customer served last turn back and then raises moveQueueForward. The next onFrame
 * consumes that flag and sets the line walking. OrderNow shows the drink, waits for the animation
 * and completes the step, which moves activeIndex on to the next customer.
 */
#include "Mechanics/CustomerRequisition.h"

#include <string>

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/UI/GameCanvas.h"
#include "GameFramework/UI/UIManager.h"
#include "Mechanics/NPC.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"

namespace Mechanics {

// The range check lets callers pass activeIndex - 1 before anyone was served, or activeIndex after
// the last customer; both give null.
NPC* CustomerRequisition::CustomerAt(int index) const {
    if (index < 0 || index >= static_cast<int>(customersToday.size())) return nullptr;
    return customersToday[static_cast<size_t>(index)].get();
}

void CustomerRequisition::onStart() { InitializeQueue(); }

void CustomerRequisition::InitializeQueue() {
    // Rebuilt, not appended to: one entry per child, so an index names the same customer on
    // every run.
    customersToday.clear();
    const engine::Transform& self = transform();
    const glm::vec3 front = centerOfAttention ? centerOfAttention->transform().position() : self.position();
    int i = 0;
    for (engine::Transform* child : self.children()) {
        NPC* npc = child->sceneObject().getComponent<NPC>();
        if (!npc) continue;
        customersToday.emplace_back(npc);
        engine::Transform& t = npc->transform();
        // Places are set only while nobody has been served; later runs keep the customers where
        // they stand. They are computed from the front, so repeating this gives the same result.
        // With the front at x = 10 and a gap of 3, the customers stand at 13, 16 and 19.
        if (activeIndex == 0) t.setPosition(front + customerQueueGap * static_cast<float>(i + 1));
        // One gap closer to the front than now: 13 goes to 10, 16 to 13.
        npc->goToPosition = t.position() - customerQueueGap;
        npc->goToRotation = activeCustomerRequiredRotation;
        npc->moveSpeed = queueMovementSpeed;
        npc->rotateSpeed = queueRotateSpeed;
        // Counts customers, not children, so a child without an NPC leaves no hole in the line.
        ++i;
    }
}

void CustomerRequisition::SequenceStarted() {
    InitializeQueue();
    startRoutine(AdvanceQueue());
}

engine::Routine CustomerRequisition::AdvanceQueue() {
    if (activeIndex > 0) {
        engine::Ref<NPC> served = CustomerAt(activeIndex - 1);
        if (NPC* npc = served.get()) {
            npc->RevertRotation();
            // An expired reference also ends the wait, so a customer destroyed while turning
            // cannot hold up the queue.
            auto turnedBack = [served] { return !served || served->RevertRotationComplete(); };
            co_await engine::wait::until(turnedBack);
        }
    } else {
        co_await engine::wait::nextFrame();
    }
    moveQueueForward = true;
}

void CustomerRequisition::onFrame() {
    BaseSequence::onFrame();
    if (moveQueueForward) MoveQueueForward();
}

void CustomerRequisition::MoveQueueForward() {
    // Cleared first, so one request moves the line once and not on every frame.
    moveQueueForward = false;
    for (const engine::Ref<NPC>& entry : customersToday)
        if (NPC* npc = entry.get()) {
            // Customers already served walk on too, which clears the front place for the next one.
            npc->dIYSequence = this;
            npc->startMoving = true;
        }
    if (NPC* next = CustomerAt(activeIndex)) {
        next->rotateSelf = true;
        return;
    }
    engine::log::warning("Every customer of the queue " + sceneObject().name() + " was served: no one left to order at position " +
                         std::to_string(activeIndex) + ". In CustomerRequisition.");
}

void CustomerRequisition::OrderNow(bool wasSuccessful, engine::anim::Animator* customerAnim) {
    startRoutine(Ordering(wasSuccessful, customerAnim));
}

engine::Routine CustomerRequisition::Ordering(bool wasSuccessful, engine::Ref<engine::anim::Animator> customerAnim) {
    // Set before the wait, so the picture is there while the animation plays.
    if (engine::ui::UiImage* image = drinkSprite.get()) image->texture = preConditions.objectToCraft;
    co_await engine::wait::seconds(NPC::AnimationWait(customerAnim.get()));
    SequenceCompleted(wasSuccessful);
}

void CustomerRequisition::SequenceCompleted(bool wasSuccessful) {
    // Must come before the increment, or a repeated completion would skip a customer.
    if (IsSequenceComplete()) return;  // one customer served per run
    // Counted before the base class completes the step, so a reaction started from there finds
    // this customer at ActiveIndex - 1.
    ++activeIndex;
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    if (level && level->HasUI()) level->UI()->ActivateCanvas(GameFramework::UI::GameCanvas::Background);
    BaseSequence::SequenceCompleted(wasSuccessful);
}

}  // namespace Mechanics

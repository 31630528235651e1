/*
 * Runs a walk-in customer as a state machine stepped once a frame, while walks and reaction
 * bubbles run beside it as routines. The frame code starts a walk and then waits; the end of the
 * Walk routine moves things on through FinishWalk, either to the interaction or to the destruction
 * of the object. The booked spot is resolved again at each use because it can vanish at any time,
 * and interactableFreed records whether it still has to be given back.
 */
#include "Economy/Customer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "GameFramework/EC/Movement/MovementMath.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"

namespace {

constexpr float kMinStay = 7.0f, kMaxStay = 10.0f;           // seconds
constexpr int kBlendChoices = 5;                              // "Blend" takes 0..4
constexpr float kMinBubbleWait = 2.0f, kMaxBubbleWait = 5.0f;  // seconds before a bubble
constexpr float kMinBubbleShow = 1.0f, kMaxBubbleShow = 3.0f;  // seconds a bubble shows

}  // namespace

void Customer::onCreate() {
    customerInteractablesManager = world().findObjectOfType<CustomerInteractablesManager>(true);
    if (!customerInteractablesManager)
        engine::log::error("No CustomerInteractablesManager in the scene for the customer " + sceneObject().name() +
                           "! In Customer.");
    animator = sceneObject().getComponentInChildren<engine::anim::Animator>();
    customerInteractionTime = engine::random().range(kMinStay, kMaxStay);
    startingSpawnLocation = transform().position();
    customerState = CustomerState::SearchForInteractable;
    ShowBubble(false);
}

void Customer::onDestroy() {
    // A customer removed while it holds a spot gives the spot back, or no one could book it again.
    if (!interactableFreed)
        if (ICustomerInteractable* spot = Interactable()) spot->FreeInteractable();
    interactableFreed = true;
}

// The spot is stored as a component, so the interface has to be recovered by a cast; the result is
// null with nothing booked or once the component is gone, and callers must test it.
ICustomerInteractable* Customer::Interactable() const {
    return dynamic_cast<ICustomerInteractable*>(interactable.get());
}

void Customer::onFrame() {
    switch (customerState) {
        case CustomerState::SearchForInteractable: SearchForInteractable(); break;
        case CustomerState::Interact:
            if (customerInteractionState == CustomerInteractionState::ReachInteractable)
                ReachInteractable();
            else
                PerformInteraction(world().time().deltaTime);
            break;
        case CustomerState::Exit: Exit(); break;
        case CustomerState::Idle: break;
    }
}

void Customer::SearchForInteractable() {
    CustomerInteractablesManager* manager = customerInteractablesManager.get();
    // Finding no free spot is normal: the state stays as it is and the search repeats next frame.
    // Asking first also keeps BookCustomerInteractable from logging an error each time.
    if (!manager || !manager->IsInteractableAvailable()) return;
    ICustomerInteractable* spot = manager->BookCustomerInteractable();
    if (!spot) return;
    interactable = dynamic_cast<engine::Component*>(spot);
    // From here on the customer owes the spot back, and onDestroy pays that debt if the stay is
    // cut short.
    interactableFreed = false;
    customerState = CustomerState::Interact;
    customerInteractionState = CustomerInteractionState::ReachInteractable;
}

void Customer::ReachInteractable() {
    ICustomerInteractable* spot = Interactable();
    if (!spot) {
        customerState = CustomerState::Exit;  // the spot went away: nothing to stay for
        return;
    }
    // This method runs every frame until the walk ends, so the flag keeps it from planning and
    // starting another walk each time.
    if (isMovingTowardsInteractable) return;
    isMovingTowardsInteractable = true;
    StartWalk(spot->GetInteractableLocation(), WalkEnd::ReachInteractable);
}

void Customer::PerformInteraction(float dt) {
    ICustomerInteractable* spot = Interactable();
    if (!spot) {
        customerState = CustomerState::Exit;
        return;
    }
    StartReacting();
    FaceLookAtTarget();
    // A held customer goes on reacting and facing its target; only the timer and the departure
    // wait.
    if (stayHeld) return;
    customerInteractionTimer += dt;
    // The limit is read afresh each frame, so CustomerOrder can move the end of the stay by
    // rewriting customerInteractionTime.
    if (customerInteractionTimer < customerInteractionTime) return;
    spot->FreeInteractable();
    // The reference is kept after the spot is freed, so this flag is what stops onDestroy from
    // freeing it again when another customer may have booked it.
    interactableFreed = true;
    customerState = CustomerState::Exit;
}

void Customer::Exit() {
    StopReacting();
    if (isMovingTowardsExit) return;
    isMovingTowardsExit = true;
    if (!interactableFreed) {  // the spot went away while booked: nothing is held any more
        interactableFreed = true;
        interactable.reset();
    }
    StartWalk(exitLocation, WalkEnd::LeaveScene);
}

void Customer::FaceLookAtTarget() {
    engine::Transform* target = Interactable() ? Interactable()->GetLookAtTarget() : nullptr;
    if (!target) return;
    glm::vec3 to = target->position() - transform().position();
    // Dropping the height difference turns the customer about the vertical only; a target straight
    // above or below then leaves no direction to normalize, hence the length test.
    to.y = 0.0f;
    if (glm::length(to) <= 1e-5f) return;
    transform().setRotation(GameFramework::EC::MovementMath::LookRotation(glm::normalize(to)));
}

void Customer::SetMoving(bool moving) {
    if (engine::anim::Animator* a = animator.get()) a->setBool("Moving", moving);
}

void Customer::StartWalk(const glm::vec3& target, WalkEnd end) {
    moveStartPos = transform().position();
    moveEndPos = target;
    path.Plan(world(), moveStartPos, moveEndPos);
    SetMoving(true);
    walkHandle = startRoutine(Walk(end));
}

engine::Routine Customer::Walk(WalkEnd end) {
    // The duration is fixed when the walk begins: 6 metres at 2 metres per second take 3 seconds,
    // so 1.5 seconds in, the fraction is 0.5. A speed of zero skips the loop and puts the customer
    // at the end at once.
    const float duration = movementSpeed > 0.0f ? path.Length() / movementSpeed : 0.0f;
    float elapsed = 0.0f;
    glm::vec3 heading(0.0f);
    while (elapsed < duration) {
        const glm::vec3 at = path.PointAt(std::clamp(elapsed / duration, 0.0f, 1.0f), heading);
        if (glm::length(heading) > 0.0f)
            transform().setPositionAndRotation(at, GameFramework::EC::MovementMath::LookRotation(heading));
        else
            transform().setPosition(at);
        co_await engine::wait::nextFrame();
        elapsed += world().time().deltaTime;
    }
    // The loop stops once the time is used up, which leaves the last point drawn short of the end,
    // so the exact end is set here.
    transform().setPosition(moveEndPos);
    FinishWalk(end);
}

void Customer::FinishWalk(WalkEnd end) {
    SetMoving(false);
    if (end == WalkEnd::ReachInteractable) {
        customerInteractionState = CustomerInteractionState::PerformInteraction;
        return;
    }
    world().destroy(&sceneObject());
}

void Customer::StartReacting() {
    if (isReacting) return;
    isReacting = true;
    reactionImageHandle = startRoutine(ReactionLoop());
}

void Customer::StopReacting() {
    // Exit calls this every frame, so later calls must do nothing.
    if (!isReacting) return;
    isReacting = false;
    // ReactionLoop never returns by itself, and it may be stopped while a bubble shows, so the
    // bubble is hidden as well.
    stopRoutine(reactionImageHandle);
    ShowBubble(false);
}

engine::Routine Customer::ReactionLoop() {
    for (;;) {
        if (engine::anim::Animator* a = animator.get())
            a->setFloat("Blend", static_cast<float>(engine::random().range(0, kBlendChoices)));
        co_await engine::wait::seconds(engine::random().range(kMinBubbleWait, kMaxBubbleWait));
        if (engine::ui::UiImage* image = reactionImage.get(); image && !reactionSprites.empty()) {
            // The upper end is exclusive: three sprites give a pick of 0, 1 or 2. The empty check
            // above keeps the range from being empty.
            const int pick = engine::random().range(0, static_cast<int>(reactionSprites.size()));
            reactionSprites[static_cast<size_t>(pick)].ApplyTo(*image);
            ShowBubble(true);
        }
        co_await engine::wait::seconds(engine::random().range(kMinBubbleShow, kMaxBubbleShow));
        ShowBubble(false);
    }
}

void Customer::ShowBubble(bool visible) {
    if (engine::ui::UiImage* image = reactionImage.get()) image->sceneObject().setActive(visible);
}

#pragma once
// A walk-in customer: it books a free spot from the scene's CustomerInteractablesManager, walks
// there (along the navigation mesh when there is one), stays a random while showing reaction
// bubbles, frees the spot and walks out to its exit, where it is destroyed.
//
// A sibling with business at the spot (an order waiting for goods) can hold the stay: while held
// the stay timer does not run. A spot that goes away while booked sends the customer out.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Economy/CustomerInteractablesManager.h"
#include "Economy/CustomerPath.h"
#include "Economy/ICustomerInteractable.h"
#include "GameFramework/UI/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiImage;
}
namespace engine::anim {
class Animator;
}

class Customer : public engine::Component {
public:
    enum class CustomerState { Idle = 0, SearchForInteractable = 1, Interact = 2, Exit = 3 };
    enum class CustomerInteractionState { ReachInteractable = 0, PerformInteraction = 1 };

    // ---- Designer data ---------------------------------------------------------------------
    float movementSpeed = 2.0f;  ///< metres per second, > 0
    engine::Ref<engine::ui::UiImage> reactionImage;  ///< the reaction bubble; may be unset
    std::vector<Sprite> reactionSprites;             ///< bubble pictures

    // ---- State -----------------------------------------------------------------------------
    CustomerState customerState = CustomerState::SearchForInteractable;
    CustomerInteractionState customerInteractionState = CustomerInteractionState::ReachInteractable;
    engine::Ref<CustomerInteractablesManager> customerInteractablesManager;  ///< found on creation
    bool isMovingTowardsInteractable = false;
    bool isMovingTowardsExit = false;
    glm::vec3 moveStartPos{0.0f};
    glm::vec3 moveEndPos{0.0f};
    float customerInteractionTime = 7.0f;  ///< seconds; random in 7..10 on creation
    float customerInteractionTimer = 0.0f;
    glm::vec3 startingSpawnLocation{0.0f};
    engine::Ref<engine::anim::Animator> animator;  ///< on the object or below; may be unset
    bool isReacting = false;

    // ---- Operations ------------------------------------------------------------------------
    const glm::vec3& ExitLocation() const { return exitLocation; }
    void SetExitLocation(const glm::vec3& value) { exitLocation = value; }
    /// The booked spot, or null (none booked, or it went away).
    ICustomerInteractable* Interactable() const;
    /// While held the stay timer does not run (a sibling's business at the spot is unfinished).
    void HoldStay(bool hold) { stayHeld = hold; }
    bool IsStayHeld() const { return stayHeld; }
    /// The planned way of the current walk.
    const CustomerPath& CurrentPath() const { return path; }

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

private:
    enum class WalkEnd { ReachInteractable, LeaveScene };

    void SearchForInteractable();
    void ReachInteractable();
    void PerformInteraction(float dt);
    void Exit();
    void StartWalk(const glm::vec3& target, WalkEnd end);
    engine::Routine Walk(WalkEnd end);
    void FinishWalk(WalkEnd end);
    void FaceLookAtTarget();
    void SetMoving(bool moving);
    void StartReacting();
    void StopReacting();
    engine::Routine ReactionLoop();
    void ShowBubble(bool visible);

    glm::vec3 exitLocation{0.0f};
    engine::Ref<engine::Component> interactable;  ///< the component implementing ICustomerInteractable
    bool interactableFreed = true;
    bool stayHeld = false;
    CustomerPath path;
    engine::RoutineHandle reactionImageHandle;
    engine::RoutineHandle walkHandle;
};

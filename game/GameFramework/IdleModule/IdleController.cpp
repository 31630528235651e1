/*
 * Runs the milestone cycle: a reached or failed milestone resets the actions, invokes the screen
 * hook and waits in a coroutine, then moves on or rolls back. The checkpoint is the pair
 * actionsCache and fundsCache, so SaveCheckpoint has to run before RestoreCheckpoint can do
 * anything. Separately, each completed action sends the entity's animation back to idling.
 */
#include "GameFramework/IdleModule/IdleController.h"

#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Presentation/AnimState.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "engine/core/Log.h"

namespace GameFramework::IdleModule {

void IdleController::onCreate() {
    ClickerController::onCreate();  // the player controller's creation, the actions, InitActions
    if (EC::Entity* e = entity.get()) {
        engine::Ref<IdleController> self(this);
        // The component is looked up only when the entity reports its initialisation; until then
        // animationComponent is empty and OnAnyActionComplete does nothing.
        e->onEntityInitComplete.addListener([self](EC::Entity* initialised) {
            IdleController* controller = self.get();
            if (controller && initialised) controller->animationComponent = initialised->GetEntityComponent<EC::AnimationComponent>();
        });
    }
    ListenForCompletedActions();
}

void IdleController::ListenForCompletedActions() {
    // Never removed: a destroyed controller reads as missing and the handler does nothing.
    engine::Ref<IdleController> self(this);
    ClickerModule::Action::onAnyActionComplete().addListener([self](bool ok) {
        if (IdleController* controller = self.get()) controller->OnAnyActionComplete(ok);
    });
}

void IdleController::GameStart() { SaveCheckpoint(); }

void IdleController::SaveCheckpoint() {
    if (!actions) {
        engine::log::error("Cannot save checkpoint as 'actions' was null in SaveCheckpoint! In IdleController.");
        return;
    }
    // Both caches are written only past the null check, so a refused save leaves the previous
    // checkpoint whole.
    actionsCache = *actions;
    fundsCache = funds;
}

void IdleController::RestoreCheckpoint() {
    if (!actionsCache) {
        engine::log::error("Cannot restore checkpoint as 'actionsCache' was null in RestoreCheckpoint! In IdleController.");
        return;
    }
    // The list goes back first, so whatever SetFunds triggers already sees the restored actions.
    actions = *actionsCache;
    SetFunds(fundsCache);
}

void IdleController::CompleteMilestone() {
    milestoneIdx += 1;
    startRoutine(OnMilestoneReached(kMilestoneWait));
}

void IdleController::FailMilestone() { startRoutine(OnMilestoneFailed(kMilestoneWait)); }

engine::Routine IdleController::OnMilestoneReached(float wait) {
    ResetActions();
    // Taken before the wait: funds gained while the screen shows are not part of this checkpoint.
    SaveCheckpoint();
    showMilestoneUI.invoke();
    co_await engine::wait::unscaledSeconds(wait);
    startNextMilestone.invoke();
}

engine::Routine IdleController::OnMilestoneFailed(float wait) {
    ResetActions();
    showMilestoneUI.invoke();
    co_await engine::wait::unscaledSeconds(wait);
    // Rolling back after the wait also discards funds changes made during it.
    RestoreCheckpoint();
    restartCurrentMilestone.invoke();
}

void IdleController::OnAnyActionComplete(bool) {
    if (EC::AnimationComponent* animation = animationComponent.get()) animation->Transition(EC::AnimState::Idling);
}

}  // namespace GameFramework::IdleModule

/*
 * Plays the served customer's reaction and then completes the step. The customer comes from the
 * CustomerRequisition on the same object, whose active index must already have moved past that
 * customer. A routine sets the trigger, waits out the animation and completes.
 */
#include "Mechanics/CustomerReaction.h"

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/UI/GameCanvas.h"
#include "GameFramework/UI/UIManager.h"
#include "Mechanics/CustomerRequisition.h"
#include "Mechanics/NPC.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Mechanics {

void CustomerReaction::onCreate() {
    BaseSequence::onCreate();
    customerRequisition = sceneObject().getComponent<CustomerRequisition>();
}

void CustomerReaction::SequenceStarted() {
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    engine::SceneObject* background =
        level && level->HasUI() ? level->UI()->CanvasObject(GameFramework::UI::GameCanvas::Background) : nullptr;
    if (auto* anim = background ? background->getComponent<engine::anim::Animator>() : nullptr) anim->setBool("Active", false);

    CustomerRequisition* requisition = customerRequisition.get();
    // With one customer served the index is 1 and position 0 is read; with none served, -1 gives
    // null.
    NPC* served = requisition ? requisition->CustomerAt(requisition->ActiveIndex() - 1) : nullptr;
    if (!served) {
        engine::log::error("No customer was served before the reaction " + sceneObject().name() + "! In CustomerReaction.");
        // Completes at once, since there is no animation to wait for.
        SequenceCompleted(true);
        return;
    }
    startRoutine(React(preConditions.outcomeWasPositive, served->thisAnim));
}

// Holds a Ref, not a raw pointer, because the routine outlives the call that started it.
engine::Routine CustomerReaction::React(bool celebrate, engine::Ref<engine::anim::Animator> customerAnim) {
    if (engine::anim::Animator* anim = customerAnim.get()) anim->setTrigger(celebrate ? "Celebrate" : "Regret");
    co_await engine::wait::seconds(NPC::AnimationWait(customerAnim.get()));
    SequenceCompleted(true);
}

}  // namespace Mechanics

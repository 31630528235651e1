#pragma once
// A clicker controller with milestones. The game reports a milestone reached or failed; the
// controller refills every action, shows the milestone screen (a designer hook), and one second
// of real time later either moves on or rolls back to the checkpoint taken when the game started
// or at the last milestone.
//
// The checkpoint keeps the action objects, not copies: a rollback restores which actions are
// in the list and the funds, while levels and meters stay as they are. The rolled-back funds are
// a funds change like any other (saved under "playerFunds" when the controller keeps its funds).
// Each milestone call runs its own routine; two calls within the second run both.

#include <cstdint>

#include "GameFramework/ClickerModule/ClickerController.h"
#include "GameFramework/ClickerModule/IIdleActions.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace GameFramework::EC {
class AnimationComponent;
}

namespace GameFramework::IdleModule {

class IdleController : public ClickerModule::ClickerController, public ClickerModule::IIdleActions {
public:
    /// Seconds of real time between a milestone's screen and its follow-up.
    static constexpr float kMilestoneWait = 1.0f;

    /// The action at `idx` of `actions`; null without a list or outside it.
    std::shared_ptr<ClickerModule::Action> GetIdleActionShared(int idx) const override {
        if (!actions || idx < 0 || static_cast<size_t>(idx) >= actions->size()) return nullptr;
        return (*actions)[static_cast<size_t>(idx)];
    }

    engine::Ref<EC::AnimationComponent> animationComponent;  ///< the entity's, once it is initialised
    int32_t fundsCache = 0;                   ///< funds at the checkpoint
    engine::EventHook<> showMilestoneUI;      ///< a milestone was reached or failed
    engine::EventHook<> startNextMilestone;   ///< a second after a milestone was reached
    engine::EventHook<> restartCurrentMilestone;  ///< a second after a failure, after the rollback
    int32_t milestoneIdx = 0;                 ///< milestones reached

    int32_t MilestoneIdx() const { return milestoneIdx; }
    void SetMilestoneIdx(int32_t value) { milestoneIdx = value; }

    /// Called when a game starts: SaveCheckpoint().
    virtual void GameStart();
    /// actionsCache = the actions (same objects, same order); fundsCache = funds.
    virtual void SaveCheckpoint();
    /// actions = the cached actions; funds = fundsCache (through the funds change path).
    void RestoreCheckpoint();
    void CompleteMilestone();
    void FailMilestone();
    /// Any action completed: the animation returns to idling, whatever the success.
    void OnAnyActionComplete(bool wasActionSuccessful);

    void onCreate() override;

protected:
    /// Follows the world's any-action-completed hook for as long as this controller lives.
    void ListenForCompletedActions();

private:
    engine::Routine OnMilestoneReached(float wait);
    engine::Routine OnMilestoneFailed(float wait);
};

}  // namespace GameFramework::IdleModule

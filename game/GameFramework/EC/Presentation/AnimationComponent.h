#pragma once
// Drives the entity's animator, and any companion animators, through the named AnimStates and
// free parameters, and plays the hit and defeat states by itself: it listens to the sibling
// life component's non-lethal hits (TakeDamage, when the damage is > 0) and its death
// (DoDefeat), and leaves both lists when it is destroyed.
//
// Companions (coAnimators) that are active when UpdateAdditionalAnimators() runs (at
// initialisation, and whenever called again) are jumped to the main animator's state and time
// and then receive every parameter change; one that was inactive then never hears of them.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/core/Delegate.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Presentation/AnimState.h"
#include "GameFramework/EC/Core/EntityComponent.h"

namespace engine::anim {
class Animator;
}

namespace GameFramework::EC {

class LifeComponent;

/// possibleStates in data: a list of state names; not given leaves every state supported.
bool readField(const engine::Json& j, std::optional<std::vector<AnimState>>& states, engine::LoadContext& ctx);

class AnimationComponent : public EntityComponent {
public:
    /// The states this entity's animator supports; not given in data: every state.
    std::optional<std::vector<AnimState>> possibleStates;
    std::vector<engine::audio::AudioClipRef> footstepSounds;
    std::vector<engine::Ref<engine::anim::Animator>> coAnimators;

    void onCreate() override;
    void onDestroy() override;

    /// Moves to a state: the bools of Idling, Moving, Sitting and Fighting are set as one
    /// exclusive group; the trigger states fire their trigger.
    void Transition(AnimState newState);
    void Set(AnimState state);    ///< its bool to true; nothing for a state not supported
    void Unset(AnimState state);  ///< its bool to false
    void Do(AnimState state);     ///< fires its trigger
    // Any parameter by name, without the supported-state test.
    void TransitionTrigger(const std::string& parameter);
    void TransitionVariableBool(std::string_view parameter, bool value);
    void TransitionVariableInt(std::string_view parameter, int value);
    void TransitionVariableFloat(std::string_view parameter, float value);
    /// The main animator's playback speed factor (1 = as authored).
    void ModifySpeed(float modification);
    void ResetSpeed();
    void UpdateAdditionalAnimators();
    /// One footstep clip at random as a one-shot on this object's audio source.
    void PlayFootstepSound();

    engine::anim::Animator* AnimatorReference() const;
    const std::vector<engine::Ref<engine::anim::Animator>>& AdditionalAnimators() const { return additionalAnimators; }
    bool IsStateValid(AnimState state) const;

protected:
    void OnInit() override;
    void OnUpdate(float) override {}

private:
    template <class Fn>
    void ForEachAnimator(Fn&& fn);

    engine::Ref<engine::anim::Animator> animatorReference;
    std::vector<engine::Ref<engine::anim::Animator>> additionalAnimators;
    std::array<bool, kAnimStateCount> stateValidity{};
    engine::Ref<LifeComponent> lifeComponent;
    engine::SubscriptionId damageSubscription = 0;
    engine::SubscriptionId dieSubscription = 0;
};

}  // namespace GameFramework::EC

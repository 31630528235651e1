/*
 * Turns named states and free parameters into changes on the main animator and its companions.
 * onCreate finds the sibling components and works out which states are supported; OnInit relies on
 * that when it lines up the companions and subscribes to hits and death. A state then passes
 * through Transition to Set, Unset or Do, which drop unsupported states, and on to
 * ForEachAnimator. onDestroy removes the subscriptions, whose callbacks hold this component's
 * address.
 */
#include "GameFramework/EC/Presentation/AnimationComponent.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldReaders.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Core/ObjectText.h"

namespace GameFramework::EC {

// Set, Unset and Do hand these strings to the animator as parameter names, so changing one here
// means changing the animator's parameter too.
const char* AnimStateName(AnimState state) {
    switch (state) {
        case AnimState::Idling: return "Idling";
        case AnimState::Moving: return "Moving";
        case AnimState::Sitting: return "Sitting";
        case AnimState::Fighting: return "Fighting";
        case AnimState::DoAttack: return "DoAttack";
        case AnimState::TakeDamage: return "TakeDamage";
        case AnimState::DoVictory: return "DoVictory";
        case AnimState::DoDefeat: return "DoDefeat";
    }
    return "";
}

// Reads into a local list first, so a failed read leaves states as it was. An empty list in data
// still counts as given, and onCreate then supports no state at all.
bool readField(const engine::Json& j, std::optional<std::vector<AnimState>>& states, engine::LoadContext& ctx) {
    std::vector<AnimState> read;
    if (!engine::readField(j, read, ctx)) return false;
    states = std::move(read);
    return true;
}

void AnimationComponent::onCreate() {
    animatorReference = sceneObject().getComponent<engine::anim::Animator>();
    if (!animatorReference)
        engine::log::warning(std::string("Null animator given to AnimationComponent! In OnInit() in AnimationComponent") +
                             " of " + ObjectText(sceneObject()));
    lifeComponent = sceneObject().getComponent<LifeComponent>();
    // Without a list every flag starts true; with one, all start false and the listed states are
    // switched on. For Moving and DoDefeat only flags 1 and 7 become true.
    stateValidity.fill(!possibleStates.has_value());
    if (possibleStates)
        for (AnimState s : *possibleStates) {
            const int i = static_cast<int>(s);
            if (i >= 0 && i < kAnimStateCount) stateValidity[static_cast<size_t>(i)] = true;
        }
}

void AnimationComponent::OnInit() {
    UpdateAdditionalAnimators();
    LifeComponent* life = lifeComponent.get();
    if (!life) return;
    // A lethal hit is left to the death callback below, so DoDefeat does not compete with a
    // TakeDamage trigger. A hit of 0 damage plays nothing.
    damageSubscription = life->onTakeDamageDelegate.add([this](float damage, bool didDie, Entity*, const DamageParams&) {
        if (damage > 0.0f && !didDie) Transition(AnimState::TakeDamage);
    });
    dieSubscription = life->onDieDelegate.add([this](Entity*, engine::SceneObject*) { Transition(AnimState::DoDefeat); });
}

void AnimationComponent::onDestroy() {
    if (LifeComponent* life = lifeComponent.get()) {
        if (damageSubscription) life->onTakeDamageDelegate.remove(damageSubscription);
        if (dieSubscription) life->onDieDelegate.remove(dieSubscription);
    }
    damageSubscription = dieSubscription = 0;
}

engine::anim::Animator* AnimationComponent::AnimatorReference() const { return animatorReference.get(); }

// The range test comes first because it guards the array index. The flags are false until onCreate
// fills them, so no state is supported before that.
bool AnimationComponent::IsStateValid(AnimState state) const {
    const int i = static_cast<int>(state);
    return i >= 0 && i < kAnimStateCount && stateValidity[static_cast<size_t>(i)];
}

// The references are resolved on each call because an animator can be destroyed after it was
// listed; such entries are skipped.
template <class Fn>
void AnimationComponent::ForEachAnimator(Fn&& fn) {
    if (engine::anim::Animator* main = animatorReference.get()) fn(*main);
    for (const auto& ref : additionalAnimators)
        if (engine::anim::Animator* a = ref.get()) fn(*a);
}

// Rebuilds the forwarding list from coAnimators, so a companion that has since become inactive is
// dropped. If the main animator or its controller is missing, the previous list stays as it was.
void AnimationComponent::UpdateAdditionalAnimators() {
    engine::anim::Animator* main = animatorReference.get();
    if (!main || !main->controller()) return;
    const std::string state(main->currentStateName(0));
    const float time = main->currentStateNormalizedTime(0);
    std::vector<engine::Ref<engine::anim::Animator>> active;
    for (const auto& ref : coAnimators) {
        engine::anim::Animator* co = ref.get();
        if (!co || !co->sceneObject().activeInHierarchy()) continue;
        co->play(state, 0, time);
        active.emplace_back(co);
    }
    additionalAnimators = std::move(active);
}

void AnimationComponent::Transition(AnimState newState) {
    if (!animatorReference) {
        engine::log::error(std::string("Tried to Transition to a new state but the Animator reference is invalid! In AnimationComponent") +
                           " in " + ObjectText(sceneObject()));
        return;
    }
    // Going from Fighting to Moving, for example, sets Moving and clears Fighting and Sitting.
    // Asking for an unsupported Sitting still clears Moving and Fighting but sets nothing, which
    // leaves the same bools as Idling.
    switch (newState) {
        case AnimState::Idling:
            Unset(AnimState::Moving);
            Unset(AnimState::Fighting);
            Unset(AnimState::Sitting);
            break;
        case AnimState::Moving:
            Set(AnimState::Moving);
            Unset(AnimState::Fighting);
            Unset(AnimState::Sitting);
            break;
        case AnimState::Sitting:
            Unset(AnimState::Moving);
            Unset(AnimState::Fighting);
            Set(AnimState::Sitting);
            break;
        case AnimState::Fighting:
            Set(AnimState::Fighting);
            Unset(AnimState::Moving);
            Unset(AnimState::Sitting);
            break;
        case AnimState::DoAttack:
        case AnimState::TakeDamage:
        case AnimState::DoVictory:
        case AnimState::DoDefeat:
            Do(newState);
            break;
    }
}

void AnimationComponent::Set(AnimState state) {
    if (!IsStateValid(state)) return;
    const char* name = AnimStateName(state);
    ForEachAnimator([name](engine::anim::Animator& a) { a.setBool(name, true); });
}

void AnimationComponent::Unset(AnimState state) {
    if (!IsStateValid(state)) return;
    const char* name = AnimStateName(state);
    ForEachAnimator([name](engine::anim::Animator& a) { a.setBool(name, false); });
}

void AnimationComponent::Do(AnimState state) {
    if (!IsStateValid(state)) return;
    const char* name = AnimStateName(state);
    ForEachAnimator([name](engine::anim::Animator& a) { a.setTrigger(name); });
}

void AnimationComponent::TransitionTrigger(const std::string& parameter) {
    ForEachAnimator([&](engine::anim::Animator& a) { a.setTrigger(parameter); });
}

void AnimationComponent::TransitionVariableBool(std::string_view parameter, bool value) {
    ForEachAnimator([&](engine::anim::Animator& a) { a.setBool(parameter, value); });
}

void AnimationComponent::TransitionVariableInt(std::string_view parameter, int value) {
    ForEachAnimator([&](engine::anim::Animator& a) { a.setInteger(parameter, value); });
}

void AnimationComponent::TransitionVariableFloat(std::string_view parameter, float value) {
    ForEachAnimator([&](engine::anim::Animator& a) { a.setFloat(parameter, value); });
}

// Replaces the main animator's speed, so passing 2 twice gives 2, not 4. Companions keep their own
// speed.
void AnimationComponent::ModifySpeed(float modification) {
    if (engine::anim::Animator* a = animatorReference.get()) a->setSpeed(modification);
}

void AnimationComponent::ResetSpeed() { ModifySpeed(1.0f); }

void AnimationComponent::PlayFootstepSound() {
    if (footstepSounds.empty()) return;
    auto* source = sceneObject().getComponent<engine::audio::AudioSource>();
    if (!source) return;
    // The upper bound is exclusive: 3 clips give index 0, 1 or 2. The empty test above is needed
    // because an empty list has no valid index to draw.
    const int index = engine::random().range(0, static_cast<int>(footstepSounds.size()));
    source->playOneShot(footstepSounds[static_cast<size_t>(index)]);
}

}  // namespace GameFramework::EC

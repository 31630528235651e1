/*
 * Describes the life, shield, animation, audio, effect, haptics and visual components and the
 * transform follower to the type registry, so that designer data can set their fields and call
 * their methods by name. One public function runs four file-local helpers. Entries made with
 * method bind a member pointer directly; those made with methodFn wrap the call in a lambda that
 * unpacks at most one hook argument and fixes the other parameters. Where a component has its own
 * record or enumeration here, that is registered before it. No state is kept in this code; the
 * results go into the registry passed in.
 */
#include "GameFramework/EC/Life/LifeAndPresentationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/EC/Presentation/AudioComponent.h"
#include "GameFramework/EC/Presentation/HapticsComponent.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Life/ShieldComponent.h"
#include "GameFramework/EC/Presentation/VFXComponent.h"
#include "GameFramework/EC/Presentation/VisualComponent.h"
#include "GameFramework/EC/Presentation/TransformFollower.h"

namespace GameFramework::EC {

using engine::HookArgument;
using engine::HookArgumentKind;
using engine::detail::argumentAs;

namespace {

// The health field is the starting value that LifeComponent::OnInit stores as full health, so it
// is also the limit for healing and ForceSetHealth. For TakeDamage and Heal, data supplies only
// the amount; the other parameters keep the defaults of the C++ declaration. The Revive entry
// passes -1, which Revive turns into full health, and Die passes no causer, so its debug log names
// the cause as unknown. Data can bind to the events onTakeDamage and onDeath; the delegates of
// LifeComponent are not registered here.
void RegisterLife(engine::TypeRegistry& r) {
    r.component<LifeComponent>("LifeComponent", "EntityComponent")
        .fullName("GameFramework.EC.LifeComponent")
        .field("health", &LifeComponent::health)
        .field("healthWarningThreshold", &LifeComponent::healthWarningThreshold)
        .field("destroyOnDeath", &LifeComponent::destroyOnDeath)
        .field("timeToDestroyAfterDeath", &LifeComponent::timeToDestroyAfterDeath)
        .field("objectToHideOnDestroy", &LifeComponent::objectToHideOnDestroy)
        .field("hasHPBar", &LifeComponent::hasHPBar)
        .field("hpPanel", &LifeComponent::hpPanel)
        .field("useImageInsteadOfSlider", &LifeComponent::useImageInsteadOfSlider)
        .field("hPBar", &LifeComponent::hPBar)
        .field("hPFillImg", &LifeComponent::hPFillImg)
        .field("warnOnLowHealth", &LifeComponent::warnOnLowHealth)
        .field("showBarOnTakeDamage", &LifeComponent::showBarOnTakeDamage)
        .field("overtimeDamageEffect", &LifeComponent::overtimeDamageEffect)
        .field("hapticsOnTakeDamage", &LifeComponent::hapticsOnTakeDamage)
        .field("hapticsOnHeal", &LifeComponent::hapticsOnHeal)
        .field("hapticsOnDeath", &LifeComponent::hapticsOnDeath)
        .field("hapticsOnRevive", &LifeComponent::hapticsOnRevive)
        .field("debug", &LifeComponent::debug)
        .field("onTakeDamage", &LifeComponent::onTakeDamage)
        .field("onDeath", &LifeComponent::onDeath)
        .methodFn("TakeDamage", HookArgumentKind::Float,
                  [](LifeComponent& c, const HookArgument& a) { c.TakeDamage(argumentAs<float>(a)); })
        .methodFn("Heal", HookArgumentKind::Float, [](LifeComponent& c, const HookArgument& a) { c.Heal(argumentAs<float>(a)); })
        .method("FullHeal", &LifeComponent::FullHeal)
        .methodFn("Revive", HookArgumentKind::None, [](LifeComponent& c, const HookArgument&) { c.Revive(-1.0f, true); })
        .methodFn("Die", HookArgumentKind::None, [](LifeComponent& c, const HookArgument&) { c.Die(nullptr); })
        .method("ForceSetHealth", &LifeComponent::ForceSetHealth)
        .method("SetHPPanelVisibility", &LifeComponent::SetHPPanelVisibility)
        .method("SetCanTakeDamage", &LifeComponent::SetCanTakeDamage)
        .method("SetCanHeal", &LifeComponent::SetCanHeal);

    // While this component reports shields, LifeComponent loses no health in TakeDamage and starts
    // no new overtime damage, so changing the shields from data changes how later hits land.
    r.component<ShieldComponent>("ShieldComponent", "EntityComponent")
        .fullName("GameFramework.EC.ShieldComponent")
        .field("shields", &ShieldComponent::shields)
        .field("shieldTime", &ShieldComponent::shieldTime)
        .field("shieldTimer", &ShieldComponent::shieldTimer)
        .field("onShieldAdded", &ShieldComponent::onShieldAdded)
        .field("onShieldRemoved", &ShieldComponent::onShieldRemoved)
        .method("AddShields", &ShieldComponent::AddShields)
        .method("ApplyShield", &ShieldComponent::ApplyShield);
}

// TransitionTrigger is the one entry here that needs a lambda, which reads the hook argument as a
// std::string. The declared kind and the type given to argumentAs belong together (String with
// std::string, Float with float, Object with a SceneObject pointer), so change both or neither.
void RegisterAnimation(engine::TypeRegistry& r) {
    // Names and numbers are paired by hand: Fighting in data means the value 3. A state added to
    // the C++ enum has no name for data until it gets a pair here, and renumbering the enum needs
    // the same change in this list.
    r.enumeration<AnimState>("AnimState", {{"Idling", 0}, {"Moving", 1}, {"Sitting", 2}, {"Fighting", 3}, {"DoAttack", 4},
                                           {"TakeDamage", 5}, {"DoVictory", 6}, {"DoDefeat", 7}});
    r.component<AnimationComponent>("AnimationComponent", "EntityComponent")
        .fullName("GameFramework.EC.AnimationComponent")
        .field("possibleStates", &AnimationComponent::possibleStates)
        .field("footstepSounds", &AnimationComponent::footstepSounds)
        .field("coAnimators", &AnimationComponent::coAnimators)
        .method("Transition", &AnimationComponent::Transition)
        .method("Set", &AnimationComponent::Set)
        .method("Unset", &AnimationComponent::Unset)
        .method("Do", &AnimationComponent::Do)
        .methodFn("TransitionTrigger", HookArgumentKind::String,
                  [](AnimationComponent& c, const HookArgument& a) { c.TransitionTrigger(argumentAs<std::string>(a)); })
        .method("ModifySpeed", &AnimationComponent::ModifySpeed)
        .method("ResetSpeed", &AnimationComponent::ResetSpeed)
        .method("UpdateAdditionalAnimators", &AnimationComponent::UpdateAdditionalAnimators)
        .method("PlayFootstepSound", &AnimationComponent::PlayFootstepSound);
}

// PlayAudio and PlayLoopingAudio end in the same C++ method and differ only in the looping
// argument; both pass volume 1.0, so data cannot choose another volume through them. The field
// called template maps to audioSourceTemplate, since template is a C++ keyword and cannot name a
// member.
void RegisterAudio(engine::TypeRegistry& r) {
    r.enumeration<AudioType>("AudioType", {{"Perpetual", 0}, {"Conditional", 1}});
    r.record<AudioData>("AudioData")
        .field("audioFile", &AudioData::audioFile)
        .field("typeOfAudio", &AudioData::typeOfAudio)
        .field("audioFileKey", &AudioData::audioFileKey)
        .field("audioIsLooping", &AudioData::audioIsLooping)
        .field("volume", &AudioData::volume);
    // Data methods take one argument: the sound's name; looping off, full volume.
    r.component<AudioComponent>("AudioComponent", "EntityComponent")
        .fullName("GameFramework.EC.AudioComponent")
        .field("audioDataOfThisEntity", &AudioComponent::audioDataOfThisEntity)
        .field("parentAudioManagerToEntityGO", &AudioComponent::parentAudioManagerToEntityGO)
        .field("template", &AudioComponent::audioSourceTemplate)
        .methodFn("PlayAudio", HookArgumentKind::String,
                  [](AudioComponent& c, const HookArgument& a) { c.PlayAudio(argumentAs<std::string>(a), false, 1.0f); })
        .methodFn("PlayLoopingAudio", HookArgumentKind::String,
                  [](AudioComponent& c, const HookArgument& a) { c.PlayAudio(argumentAs<std::string>(a), true, 1.0f); })
        .methodFn("PlayRandomAudio", HookArgumentKind::None,
                  [](AudioComponent& c, const HookArgument&) { c.PlayRandomAudio(false, 1.0f); })
        .methodFn("PauseAudio", HookArgumentKind::String,
                  [](AudioComponent& c, const HookArgument& a) { c.PauseAudio(argumentAs<std::string>(a)); })
        .methodFn("ResumeAudio", HookArgumentKind::String,
                  [](AudioComponent& c, const HookArgument& a) { c.ResumeAudio(argumentAs<std::string>(a)); })
        .methodFn("StopAudio", HookArgumentKind::String,
                  [](AudioComponent& c, const HookArgument& a) { c.StopAudio(argumentAs<std::string>(a)); })
        .method("PauseAllAudio", &AudioComponent::PauseAllAudio)
        .method("StopAllAudio", &AudioComponent::StopAllAudio)
        .methodFn("PlayAudioAtPoint", HookArgumentKind::String,
                  [](AudioComponent& c, const HookArgument& a) { c.PlayAudioAtPoint(argumentAs<std::string>(a)); });
}

// Effects are addressed by name, except in PlayVFXWithReference, whose Object argument is the
// scene object itself. The flags in the lambdas are fixed, so a different combination needs a
// further entry with its own name.
void RegisterEffects(engine::TypeRegistry& r) {
    r.record<VFXData>("VFXData").field("vFXFile", &VFXData::vFXFile).field("vFXKey", &VFXData::vFXKey);
    // Data methods take the effect's name: played with children and without a forced reset;
    // paused and stopped in place.
    r.component<VFXComponent>("VFXComponent", "EntityComponent")
        .fullName("GameFramework.EC.VFXComponent")
        .field("vFXDataOfThisEntity", &VFXComponent::vFXDataOfThisEntity)
        .methodFn("PlayVFX", HookArgumentKind::String,
                  [](VFXComponent& c, const HookArgument& a) { c.PlayVFX(argumentAs<std::string>(a), true, false); })
        .methodFn("PlayVFXWithReference", HookArgumentKind::Object,
                  [](VFXComponent& c, const HookArgument& a) { c.PlayVFXWithReference(argumentAs<engine::SceneObject*>(a), false); })
        .methodFn("PlayOnlyChildrenVFX", HookArgumentKind::String,
                  [](VFXComponent& c, const HookArgument& a) { c.PlayOnlyChildrenVFX(argumentAs<std::string>(a), false); })
        .methodFn("PauseVFX", HookArgumentKind::String,
                  [](VFXComponent& c, const HookArgument& a) { c.PauseVFX(argumentAs<std::string>(a), false); })
        .methodFn("StopVFX", HookArgumentKind::String,
                  [](VFXComponent& c, const HookArgument& a) { c.StopVFX(argumentAs<std::string>(a), false); })
        .methodFn("DetachObject", HookArgumentKind::String,
                  [](VFXComponent& c, const HookArgument& a) { c.DetachObject(argumentAs<std::string>(a)); });

    r.record<HapticsData>("HapticsData").field("name", &HapticsData::name).field("hapticsClip", &HapticsData::hapticsClip);
    // The haptics flags of LifeComponent do not go through these entries; they call
    // GameState::Vibrate.
    r.component<HapticsComponent>("HapticsComponent", "EntityComponent")
        .fullName("GameFramework.EC.HapticsComponent")
        .field("hapticsData", &HapticsComponent::hapticsData)
        .method("PlayGameDefault", &HapticsComponent::PlayGameDefault)
        .methodFn("Play", HookArgumentKind::String,
                  [](HapticsComponent& c, const HookArgument& a) { c.Play(argumentAs<std::string>(a)); })
        .method("PlayRandom", &HapticsComponent::PlayRandom)
        .method("Stop", &HapticsComponent::Stop);

    r.enumeration<HideMode>("HideMode", {{"GameObjects", 0}, {"Components", 1}});
    // Show and Hide are one C++ method, SetVisibility, called with true or false. Both fix the
    // mode to GameObjects, so the Components mode cannot be asked for through them.
    r.component<VisualComponent>("VisualComponent", "EntityComponent")
        .fullName("GameFramework.EC.VisualComponent")
        .field("visualGOs", &VisualComponent::visualGOs)
        .methodFn("Show", HookArgumentKind::None,
                  [](VisualComponent& c, const HookArgument&) { c.SetVisibility(true, HideMode::GameObjects); })
        .methodFn("Hide", HookArgumentKind::None,
                  [](VisualComponent& c, const HookArgument&) { c.SetVisibility(false, HideMode::GameObjects); })
        .method("ToggleVisibility", &VisualComponent::ToggleVisibility)
        .method("AddVisualGO", &VisualComponent::AddVisualGO)
        .method("ClearVisualGOs", &VisualComponent::ClearVisualGOs);

    // Registered with neither a base name nor a full name, unlike the components above. DoRotation
    // and SpecificRotation begin with a capital while the members do not; the string is what data
    // has to spell, so the member can be renamed freely but the string cannot.
    r.component<TransformFollower>("TransformFollower")
        .field("targetTransform", &TransformFollower::targetTransform)
        .field("DoRotation", &TransformFollower::doRotation)
        .field("SpecificRotation", &TransformFollower::specificRotation);
}

}  // namespace

// The helpers above sit in an unnamed namespace, so other code reaches them only through this
// function. A type added to one of them needs no change here; a new helper has no effect until it
// is called from here.
void RegisterLifeAndPresentationTypes(engine::TypeRegistry& r) {
    RegisterLife(r);
    RegisterAnimation(r);
    RegisterAudio(r);
    RegisterEffects(r);
}

}  // namespace GameFramework::EC

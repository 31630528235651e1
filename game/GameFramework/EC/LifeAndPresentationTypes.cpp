/*
 * Describes the life and shield components to the engine's type registry, giving their fields and
 * methods string names. The one public function passes the registry to a file-local one, which
 * builds each description as a single call chain. The strings stand apart from the C++ names, so
 * renaming a member does not change the name it is registered under.
 */
#include "GameFramework/EC/LifeAndPresentationTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "GameFramework/EC/LifeComponent.h"
#include "GameFramework/EC/ShieldComponent.h"

namespace GameFramework::EC {

using engine::HookArgument;
using engine::HookArgumentKind;

namespace {

// Methods whose signature fits go in as member pointers; the rest need a lambda. TakeDamage and
// Heal are overloaded, so their lambdas select the one-argument form, which names no causer and
// passes DamageParams::None(). Revive and Die take arguments the hook does not supply, so fixed
// ones are filled in: Revive(-1, true) falls under the rule that values <= 0 restore the maximum,
// so an entity with maximum 100 comes back at 100.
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
                  [](LifeComponent& c, const HookArgument& a) { c.TakeDamage(engine::detail::argumentAs<float>(a)); })
        .methodFn("Heal", HookArgumentKind::Float,
                  [](LifeComponent& c, const HookArgument& a) { c.Heal(engine::detail::argumentAs<float>(a)); })
        .method("FullHeal", &LifeComponent::FullHeal)
        .methodFn("Revive", HookArgumentKind::None, [](LifeComponent& c, const HookArgument&) { c.Revive(-1.0f, true); })
        .methodFn("Die", HookArgumentKind::None, [](LifeComponent& c, const HookArgument&) { c.Die(nullptr); })
        .method("ForceSetHealth", &LifeComponent::ForceSetHealth)
        .method("SetHPPanelVisibility", &LifeComponent::SetHPPanelVisibility)
        .method("SetCanTakeDamage", &LifeComponent::SetCanTakeDamage)
        .method("SetCanHeal", &LifeComponent::SetCanHeal);

    // HasShields compares the two registered timer fields, so data with shieldTime 5 and
    // shieldTimer 2 protects for about three seconds. AddShields ignores amounts of 0 or less, so
    // passing 0 raises no event either.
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

}  // namespace

void RegisterLifeAndPresentationTypes(engine::TypeRegistry& r) { RegisterLife(r); }

}  // namespace GameFramework::EC

/*
 * Runs a hat that pulls in loose objects while it is used and throws them as one projectile on
 * release. GetUsed turns absorbing on, onTriggerEnter passes tagged objects to Grab, and an object
 * joins throwables once its pull has finished. GetUnused then turns absorbing off and may call
 * Throw, which hands the held objects to the projectile. The amount thrown is kept in
 * previousThrowablesAmount, from which OnAttack works out the stamina cost and the arcs to remove.
 */
#include "Arena/TelekinesisHat.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "Arena/TelekinesisProjectile.h"
#include "Arena/Throwable.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/EC/Movement/FollowMovementMode.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "Widgets/Transformer.h"

using GameFramework::EC::Entity;
using GameFramework::EC::FightingComponent1;
using GameFramework::EC::FollowMovementMode;
using GameFramework::EC::MovementComponent;

void TelekinesisHat::OnHatCreate() {
    Hat::OnHatCreate();
    throwables.clear();
    throwables.reserve(8);
    electricArcSet.clear();
    // Keeps the first appearance of each arc and drops nulls, so a list of A, A, null, B becomes
    // A, B. OnAttack counts one arc per throwable, and a repeated entry would use up a count
    // without removing anything visible.
    for (const auto& arc : electricArcGOs) {
        const bool known = std::any_of(electricArcSet.begin(), electricArcSet.end(),
                                       [&arc](const auto& kept) { return kept.get() == arc.get(); });
        if (arc && !known) electricArcSet.push_back(arc);
    }
}

// Counts live entries only; a throwable destroyed while held leaves an empty Ref in the list until
// GetUnused erases it.
int TelekinesisHat::ThrowableCount() const {
    return static_cast<int>(std::count_if(throwables.begin(), throwables.end(), [](const auto& t) { return t.get(); }));
}

void TelekinesisHat::ResetTrigger() {
    auto* zone = getComponent<engine::SphereCollider>();
    if (!zone) {
        engine::log::warning("TelekinesisHat " + sceneObject().name() + " has no SphereCollider to reset.");
        return;
    }
    zone->setEnabled(false);
    // The zone ends up enabled even if it was off before the call.
    zone->setEnabled(true);
}

void TelekinesisHat::GetUsed(bool invokeUseEvent) {
    if (!isEquipped) return;
    Hat::GetUsed(invokeUseEvent);
    absorbThrowables = true;
    // A second use without a release keeps the one effect instead of stacking another.
    if (telekinesisLevitateFXGO || !telekinesisLevitatePrefab) return;
    // Without a wearer entity the effect goes to the hat's own transform.
    Entity* wearer = thisEntity.get();
    engine::Transform* on = wearer ? &wearer->transform() : &transform();
    telekinesisLevitateFXGO = world().instantiate(*telekinesisLevitatePrefab, on);
}

void TelekinesisHat::EndLevitation() {
    if (engine::SceneObject* fx = telekinesisLevitateFXGO.get()) world().destroy(fx);
    // Cleared at once, because GetUsed creates a new effect only when this reference is empty.
    telekinesisLevitateFXGO = nullptr;
}

// Objects are chosen by their tag, not by the Throwable component. Those that enter while the hat
// is not absorbing are ignored.
void TelekinesisHat::onTriggerEnter(engine::Collider& other) {
    if (!absorbThrowables || !isEquipped || !other.sceneObject().compareTag("Throwable")) return;
    Grab(other);
}

void TelekinesisHat::Grab(engine::Collider& collider) {
    engine::SceneObject& object = collider.sceneObject();
    auto* transformer = object.getComponent<Transformer>();
    engine::SceneObject* orbit = throwablesParent.get();
    // Checked before anything is changed, so an object that cannot be carried keeps its collider,
    // body and marker.
    if (!transformer || !orbit) {
        engine::log::error("TelekinesisHat " + sceneObject().name() + " cannot grab " + object.name() +
                           (orbit ? ": it has no Transformer." : ": the hat has no throwablesParent."));
        return;
    }
    collider.setEnabled(false);
    // Carried from now on by its Transformer and its follow mode: a body without its collider
    // would only fall.
    if (auto* body = object.getComponent<engine::Rigidbody>()) body->setEnabled(false);
    if (auto* marker = object.getComponent<Throwable>()) world().destroy(marker);
    onGrabThrowable.invoke();

    engine::Random& random = world().random();
    // Separate statements fix the order of the draws; as constructor arguments C++ would leave
    // that order open, and the same random sequence could give different offsets.
    const float x = random.range(kMinOrbitOffset, kMaxOrbitOffset);
    const float y = random.range(kMinOrbitOffset, kMaxOrbitOffset);
    const float z = random.range(kMinOrbitOffset, kMaxOrbitOffset);
    // The destination is worked out once, at the grab. Following a moving wearer starts only when
    // the callback below gives the object its follow target.
    const glm::vec3 to = orbit->transform().position() + glm::vec3(x, y, z);
    // The hat or the object may be gone by the time the move ends, so the callback holds Refs and
    // checks both before using them.
    const engine::Ref<TelekinesisHat> self(this);
    const engine::Ref<engine::Collider> grabbed(&collider);
    transformer->MoveToTransform(true, true, true, to, orbit->transform().eulerAngles(), glm::vec3(kOrbitScale),
                                 kGrabSeconds, true, [self, grabbed] {
                                     TelekinesisHat* hat = self.get();
                                     engine::Collider* c = grabbed.get();
                                     if (!hat || !c || c->sceneObject().isDestroyRequested()) return;
                                     Entity* entity = c->sceneObject().getComponent<Entity>();
                                     auto* movement = entity ? entity->GetEntityComponent<MovementComponent>() : nullptr;
                                     auto* follow = movement ? movement->GetMovementMode<FollowMovementMode>(true) : nullptr;
                                     if (!follow) {
                                         engine::log::error("Throwable " + c->sceneObject().name() +
                                                            " has no Entity with a FollowMovementMode: it cannot orbit.");
                                         return;
                                     }
                                     follow->SetTarget(hat->throwablesParent.get());
                                     movement->StartMove();
                                     // The object enters the list only here, so one still on its
                                     // way in when the hat is released is not part of that throw.
                                     hat->throwables.emplace_back(entity);
                                 });
}

// If the fighter cannot attack at this moment, the call returns before changing anything: the hat
// goes on absorbing and the effect stays.
void TelekinesisHat::GetUnused() {
    if (!isEquipped) return;
    if (FightingComponent1* fighting = thisFightingComponent.get(); fighting && !fighting->CanAttack()) return;
    absorbThrowables = false;
    // Dead entries go first, since n sets the damage, the projectile's scale and the stamina cost.
    std::erase_if(throwables, [](const auto& t) { return !t.get(); });
    const int n = static_cast<int>(throwables.size());
    if (!doAttack || n == 0)
        previousThrowablesAmount = 0;
    else if (hatStaminaDepletionType == HatStaminaDepletionType::DiscreenOnUnUse)
        Throw(n);
    // Other depletion types throw nothing and keep the previous amount.
    EndUseState();
    EndLevitation();
}

void TelekinesisHat::Throw(int n) {
    // Stored before the attack is requested, so that OnAttack charges for this throw and not for
    // the one before.
    previousThrowablesAmount = n;
    RequestAttack(0.0f, false);  // the projectile is the damage
    if (!telekinesisProjectile) {
        engine::log::error("TelekinesisHat " + sceneObject().name() + " has no telekinesisProjectile: nothing is thrown.");
        return;
    }
    engine::SceneObject* projectileObject =
        world().instantiate(*telekinesisProjectile, transform().position(), transform().rotation());
    // On this return, as on the one above, the objects stay in throwables and are still held by
    // the hat.
    if (!projectileObject) return;
    if (auto* projectile = projectileObject->getComponent<TelekinesisProjectile>()) {
        projectile->SetThrower(thisEntity.get());
        // Damage grows with the full count, while the scale below stops at kMaxProjectileScale:
        // with hatDamage 10, three objects deal 30.
        projectile->SetDamage(hatDamage * static_cast<float>(n));
    } else {
        engine::log::error("TelekinesisHat " + sceneObject().name() + ": its telekinesisProjectile carries no TelekinesisProjectile.");
    }
    const float a = n < 1 ? 1.0f : static_cast<float>(std::min(n, kMaxProjectileScale));
    projectileObject->transform().setLocalScale(glm::vec3(a));
    for (const auto& ref : throwables) {
        Entity* throwable = ref.get();
        if (!throwable) continue;
        // Ends the follow movement, which would otherwise keep pulling the object towards the hat
        // while the projectile carries it off.
        if (auto* movement = throwable->GetEntityComponent<MovementComponent>()) movement->EndMove();
        // The scale 1 / a cancels the projectile's own: under a parent scaled to 3, a child at 1/3
        // ends up at size 1.
        if (auto* transformer = throwable->sceneObject().getComponent<Transformer>())
            transformer->MoveToTransform(false, false, true, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f / a),
                                         kShrinkSeconds, false);
        throwable->transform().setParent(&projectileObject->transform(), true);
    }
    // The objects now belong to the projectile. Left in the list, they would be destroyed in
    // mid-flight by GetUnequipped or counted again in the next throw.
    throwables.clear();
}

void TelekinesisHat::OnAttack(bool wasContinuous) {
    if (wasContinuous) return;
    onAttack.invoke();
    // Charged per object: with useStaminaAmount 10, throwing three costs 30, and an amount of 0
    // costs nothing.
    hatStamina -= useStaminaAmount * static_cast<float>(previousThrowablesAmount);
    if (hatStamina <= 0.0f) {
        StaminaDestroyHat();
        return;
    }
    // Limited by the arcs that are left: three objects against four arcs leave one, and five
    // objects against two arcs remove both.
    const int spent = std::min(previousThrowablesAmount, static_cast<int>(electricArcSet.size()));
    for (int i = 0; i < spent; ++i)
        if (engine::SceneObject* arc = electricArcSet[static_cast<size_t>(i)].get()) world().destroy(arc);
    electricArcSet.erase(electricArcSet.begin(), electricArcSet.begin() + spent);
}

// Objects still held are destroyed with the unequip, while those already thrown have left the list
// and fly on.
void TelekinesisHat::GetUnequipped() {
    Hat::GetUnequipped();
    for (const auto& ref : throwables)
        if (Entity* throwable = ref.get()) world().destroy(&throwable->sceneObject());
    throwables.clear();
    // Nothing pulls or levitates without a wearer: a hat dropped while held must not leave its
    // effect on the fighter.
    absorbThrowables = false;
    EndLevitation();
}

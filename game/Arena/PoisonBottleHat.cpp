/*
 * Adds the poison bottle's targeting and colouring to the base hat. On equipping, the bottle is
 * recoloured for an opponent. For a throw, GetTarget picks whom to aim at, and SetThrower then
 * finds the bottle through the TargetedProjectile's body and marks it with the wearer.
 */
#include "Arena/PoisonBottleHat.h"

#include <vector>

#include "Arena/HatAIComponent.h"
#include "Arena/HatWeapon.h"
#include "Arena/PoisonBottleProjectile.h"
#include "Arena/SessionManager.h"
#include "Arena/TargetedProjectile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"

using GameFramework::EC::Entity;

void PoisonBottleHat::GetEquipped(engine::SceneObject* attachmentTo, GameFramework::EC::PropComponent* propComponent,
                                  bool previousPropWasBeingUsed) {
    // The base runs first because the checks below read the equipped flag and the wearer as they
    // stand after equipping.
    Hat::GetEquipped(attachmentTo, propComponent, previousPropWasBeingUsed);
    Entity* wearer = Wearer();
    // A wearer without a HatAIComponent, such as the player, keeps the bottle's own material.
    if (!isEquipped || !wearer || !wearer->sceneObject().getComponent<HatAIComponent>()) return;
    engine::SceneObject* bottle = subPropList.empty() ? nullptr : subPropList.front().get();
    if (!bottle) {
        engine::log::warning("PoisonBottleHat " + sceneObject().name() + " has no bottle sub-prop to colour for " +
                             wearer->sceneObject().name() + ".");
        return;
    }
    PoisonBottleProjectile::Recolour(*bottle, enemyPoisonBottleMaterial);
}

engine::Transform* PoisonBottleHat::GetTarget() const {
    Entity* wearer = Wearer();
    if (!wearer) {
        engine::log::warning("PoisonBottleHat " + sceneObject().name() + " has no wearer to aim for.");
        return nullptr;
    }
    std::vector<Entity*> others;
    // Without a session the list stays empty. Empty references and the wearer are left out, so the
    // wearer is not found as its own nearest fighter.
    if (SessionManager* session = SessionManager::Instance())
        for (const auto& fighter : session->Players())
            if (Entity* e = fighter.get(); e && e != wearer) others.push_back(e);
    GameFramework::EC::FightingComponent1* fighting = WearerFighting();
    Entity* nearest = fighting && !others.empty() ? fighting->FindNearestEntity(others) : nullptr;
    // The wearer is the fallback when there are no others, no fighting component or no nearest
    // result, so a worn hat gives a non-null target.
    return &(nearest ? nearest : wearer)->transform();
}

void PoisonBottleHat::SetThrower(TargetedProjectile* tp) {
    // The bottle component is looked up on the object of the flying body, not on the object that
    // carries the TargetedProjectile.
    engine::Rigidbody* body = tp ? tp->ProjectileRB() : nullptr;
    auto* bottle = body ? body->sceneObject().getComponent<PoisonBottleProjectile>() : nullptr;
    if (!bottle) {
        engine::log::error("PoisonBottleHat " + sceneObject().name() + ": SetThrower found no PoisonBottleProjectile in flight" +
                           (tp ? " on " + tp->sceneObject().name() : std::string(" (no TargetedProjectile)")) + ".");
        return;
    }
    bottle->SetThrower(Wearer());
}

void PoisonBottleHat::HideBottle() { HatWeapon::Hide(*this); }

void PoisonBottleHat::ShowBottle() { HatWeapon::Show(*this); }

/*
 * Handles what a thrown bottle touches. SetThrower records who is to be spared and recolours an
 * opponent's bottle; each collision then either hurts a fighter, breaks the bottle on a floor or
 * does nothing. Breaking leaves a puddle, raises onBottleBreak and destroys the bottle.
 */
#include "Arena/PoisonBottleProjectile.h"

#include <array>
#include <glm/gtc/quaternion.hpp>

#include "Arena/HatAIComponent.h"
#include "Arena/MaterialChanger.h"
#include "Arena/PoisonPuddle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"

using GameFramework::EC::Entity;

bool PoisonBottleProjectile::IsArenaFloor(std::string_view name) {
    // Names must match exactly, including case: "Stage" breaks a bottle, "stage" or "Stage2" does
    // not.
    static constexpr std::array<std::string_view, 3> kFloors = {"Arena", "castle-medieval", "Stage"};
    for (std::string_view floor : kFloors)
        if (name == floor) return true;
    return false;
}

void PoisonBottleProjectile::Recolour(engine::SceneObject& bottle, const engine::render::MaterialInstance& mat) {
    engine::Transform* glass = bottle.transform().child(0);
    auto* changer = glass ? glass->sceneObject().getComponent<MaterialChanger>() : nullptr;
    if (!changer) {
        engine::log::warning("Bottle " + bottle.name() + " has no MaterialChanger on its first child to colour.");
        return;
    }
    changer->SetMaterial(mat);
}

void PoisonBottleProjectile::SetThrower(Entity* value) {
    thrower = value;
    if (value && value->sceneObject().getComponent<HatAIComponent>()) Recolour(sceneObject(), enemyBottleMat);
}

void PoisonBottleProjectile::onCollisionEnter(const engine::Collision& collision) {
    // A collision without a collider is still handled; only a known trigger is skipped.
    if (!collision.sceneObject || (collision.collider && collision.collider->isTrigger)) return;
    engine::SceneObject& other = *collision.sceneObject;
    // Every path in this branch returns, so an object with an Entity does not break the bottle
    // even if it is named like a floor.
    if (Entity* struck = other.getComponent<Entity>()) {
        if (struck == thrower.get()) return;
        auto* life = struck->GetEntityComponent<GameFramework::EC::LifeComponent>();
        if (!life) return;
        life->TakeDamage(kDirectHitDamage);
        onBottleHit.invoke();
        return;
    }
    // The flag keeps a further floor contact from leaving a second puddle.
    if (!createdPuddle && IsArenaFloor(other.name())) Break();
}

void PoisonBottleProjectile::Break() {
    // Set before the puddle and the hook, so a collision arriving while they run cannot break the
    // bottle again.
    createdPuddle = true;
    if (poisonPuddlePrefab) {
        // The identity rotation (w = 1) keeps the puddle aligned to the world however the bottle
        // was tumbling.
        engine::SceneObject* puddle =
            world().instantiate(*poisonPuddlePrefab, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto* p = puddle ? puddle->getComponent<PoisonPuddle>() : nullptr) p->SetOwner(thrower.get());
        else if (puddle) engine::log::error("Puddle " + puddle->name() + " of bottle " + sceneObject().name() +
                                            " has no PoisonPuddle component.");
    } else {
        engine::log::error("PoisonBottleProjectile " + sceneObject().name() + " has no poisonPuddlePrefab to leave.");
    }
    onBottleBreak.invoke();
    // Comes last because the puddle needs the bottle's position and the hook's listeners may still
    // use the bottle. A missing puddle prefab does not prevent it.
    world().destroy(&sceneObject());
}

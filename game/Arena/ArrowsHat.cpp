/*
 * Splits a shot into a release, which picks a target and turns the wearer, and a later hit, which
 * launches the arrow. GetUnused leaves its choice in previousTurnTarget for SpawnArrow to read, so
 * the target is the one chosen at the release even if the fighters have moved since. SpawnArrow
 * then hides the weapon and starts the timed return through HatWeapon.
 */
#include "Arena/ArrowsHat.h"

#include <glm/glm.hpp>

#include "Arena/Arrow.h"
#include "Arena/HatAIComponent.h"
#include "Arena/HatWeapon.h"
#include "Arena/SessionManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Movement/MovementMath.h"

using GameFramework::EC::Entity;
using GameFramework::EC::MovementComponent;

void ArrowsHat::GetUnused() {
    if (!isEquipped) return;
    Hat::GetUnused();
    // Each link may be absent: a hat without a weapon, string or animator just skips the animation
    // and goes on to the turn.
    if (!subPropList.empty())
        if (engine::SceneObject* weapon = subPropList[HatWeapon::kWeaponSubProp].get())
            if (engine::Transform* string = weapon->transform().child(0))
                if (auto* animator = string->sceneObject().getComponent<engine::anim::Animator>()) animator->setTrigger("Shoot");

    Entity* target = GetTurnTarget();
    if (!target) {
        // Cleared so that a target from an earlier release cannot steer the nose of this arrow.
        previousTurnTarget.reset();
        return;
    }
    if (Entity* wearer = thisEntity.get())
        if (auto* movement = wearer->GetEntityComponent<MovementComponent>()) movement->TurnTowards(&target->transform(), false, true);
    previousTurnTarget = &target->sceneObject();
}

Entity* ArrowsHat::GetTurnTarget() const {
    const SessionManager* session = SessionManager::Instance();
    const Entity* wearer = thisEntity.get();
    if (!session || !wearer) return nullptr;
    const glm::vec3 from = wearer->transform().position();
    const glm::vec3 forward = wearer->transform().forward();
    Entity* nearest = nullptr;
    float nearestSqr = 0.0f;
    for (const engine::Ref<Entity>& ref : session->Players()) {
        Entity* e = ref.get();
        if (!e || e == wearer) continue;
        const glm::vec3 offset = e->transform().position() - from;
        // A fighter exactly to the side gives 0 and is skipped, as is one at the wearer's own
        // position, whose offset normalises to zero.
        if (glm::dot(GameFramework::EC::MovementMath::NormalizedOrZero(offset), forward) <= 0.0f) continue;  // not in front
        // Squared lengths rank the same as lengths without a square root: offsets (3, 0, 4) and
        // (0, 0, 6) compare as 25 and 36, so the first is nearer.
        const float sqr = glm::dot(offset, offset);
        if (!nearest || sqr < nearestSqr) {  // strictly nearer: a tie keeps the earlier
            nearest = e;
            nearestSqr = sqr;
        }
    }
    return nearest;
}

void ArrowsHat::SpawnArrow() {
    Entity* wearer = thisEntity.get();
    if (engine::SceneObject* launched = HatWeapon::Launch(*this, arrowPrefab.get())) {
        if (Arrow* arrow = launched->getComponent<Arrow>()) {
            // Only the player's arrows keep their nose on the fighter turned to at the release.
            const bool opponent = wearer && wearer->sceneObject().getComponent<HatAIComponent>();
            arrow->Throw(wearer, opponent ? nullptr : previousTurnTarget.get());
        } else {
            engine::log::error("ArrowsHat " + sceneObject().name() + ": the arrow template " + launched->name() +
                               " has no Arrow. In SpawnArrow in ArrowsHat.");
        }
    }
    // Runs even when nothing was launched, so the weapon still disappears and comes back after a
    // failed shot.
    HatWeapon::Hide(*this);
    ReactivateSP(kRearmSeconds);
}

void ArrowsHat::ReactivateSP(float seconds) {
    // Without this stop the older wait would still run: after shots at 0 s and 0.3 s the weapon
    // would show at 0.5 s instead of 0.8 s.
    stopRoutine(rearm);
    rearm = HatWeapon::RearmAfter(*this, seconds);
}

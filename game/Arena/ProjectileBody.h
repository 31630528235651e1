#pragma once
// The two moments a thrown projectile's body shares (the arrow and the bomb): the throw, from
// its waiting kinematic pose into free flight, and the end, when it stops where it is, shows its
// end effect and goes a little later.

#include "engine/core/EventHook.h"

namespace engine {
class Component;
class Rigidbody;
class SceneObject;
}  // namespace engine
namespace GameFramework::EC {
class Entity;
}

namespace ProjectileBody {

/// Makes `body` dynamic with gravity, clears its velocities and applies an impulse of
/// `impulse` newton seconds along the thrower's forward (the projectile's own without a
/// thrower). Without a body: an error naming the projectile.
void Throw(engine::Component& projectile, engine::Rigidbody* body, const GameFramework::EC::Entity* thrower, float impulse);

/// Shows `endEffect`, makes `body` kinematic (it stays where it ended), switches off the mesh
/// renderer on the projectile's object, invokes `onComplete` and destroys the object
/// `removeAfterSeconds` later. Either pointer may be null.
void End(engine::Component& projectile, engine::Rigidbody* body, engine::SceneObject* endEffect,
         engine::EventHook<>& onComplete, float removeAfterSeconds);

}  // namespace ProjectileBody

#pragma once
// The two steps every projectile hat shares: launching its projectile from the hat, and the
// weapon shown on the hat (its first sub-prop) that is hidden while a projectile is out and shown
// again when the hat is ready for the next one.
//
// The weapon is sub-prop 0, not the hat's first child: that child is the stamina gauge. While
// the hat is not equipped it has no sub-props (they are destroyed at unequip), so hiding,
// showing and re-arming do nothing then; an equipped hat whose template names no sub-prop gets
// the Prop's own "Invalid index" error.

#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
class Template;
}  // namespace engine

class Hat;

namespace HatWeapon {

inline constexpr int kWeaponSubProp = 0;  ///< index of the weapon in the hat's sub-props

/// Instantiates `projectile` at the hat's world position with identity rotation (the projectile
/// orients itself). Null, with an error naming the hat, when there is no template.
engine::SceneObject* Launch(Hat& hat, const engine::Template* projectile);

/// Deactivates the weapon sub-prop.
void Hide(Hat& hat);
/// Activates the weapon sub-prop.
void Show(Hat& hat);

/// Starts a timed routine on the hat that shows the weapon after `seconds` of game time; it ends
/// with the hat. The handle lets a hat that fires again before then restart the wait.
engine::RoutineHandle RearmAfter(Hat& hat, float seconds);

}  // namespace HatWeapon

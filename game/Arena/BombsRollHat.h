#pragma once
// The bomb roller: its attack's hit moment invokes onAttack, bound in the template to SpawnBomb,
// which rolls a Bomb ahead of the wearer. The bomb deals the damage (Bomb.bombDamage to each
// collider in its blast); the hat's own hatDamage is what the fighting component's blow deals
// at the hit moment on top. Everything else is the base Hat's: stamina per landed attack.
//
// The weapon shown on the hat (sub-prop 0) is hidden at each throw and shown again 0.5 s
// later, whether or not the bomb has gone off.

#include <memory>

#include "Arena/Hat.h"
#include "engine/core/Routine.h"

namespace engine {
class Template;
}

class BombsRollHat : public Hat {
public:
    std::shared_ptr<const engine::Template> bombPrefab;  ///< the bomb (a Bomb on its root)

    static constexpr float kRearmSeconds = 0.5f;  ///< from a throw until the weapon shows again

    BombsRollHat() { hatType = HatType::BombsRollHat; }

    /// Rolls a bomb from the hat along the wearer's forward; bound to onAttack.
    void SpawnBomb();
    /// Shows the weapon `seconds` after a throw; a later throw restarts the wait.
    void ReactivateSP(float seconds);

private:
    engine::RoutineHandle rearm;
};

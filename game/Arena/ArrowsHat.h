#pragma once
// The bow: release to shoot (a DiscreenOnUnUse hat asks the fighting component for an attack; its
// hit moment invokes onAttack, bound in the template to SpawnArrow). At the release the bow's
// string animation plays ("Shoot" on the animator of the weapon's first child) and the wearer
// turns to the nearest other fighter in front of it, remembered as the player's arrow's turn
// target. The arrow deals the damage (Arrow.arrowDamage); the hat's own hatDamage is what the
// fighting component's blow deals at the hit moment on top.
//
// The weapon shown on the hat (sub-prop 0) is hidden at each shot and shown again 0.5 s later,
// whether or not the arrow is still flying; the bow shoots again as soon as the fighting
// component allows. Stamina is paid per shot through the base OnAttack.

#include <memory>

#include "Arena/Hat.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Template;
}

class ArrowsHat : public Hat {
public:
    std::shared_ptr<const engine::Template> arrowPrefab;  ///< the arrow (an Arrow on its root)
    /// The fighter the wearer last turned to on release; unset when none was in front. Opponents'
    /// arrows never use it.
    engine::Ref<engine::SceneObject> previousTurnTarget;

    static constexpr float kRearmSeconds = 0.5f;  ///< from a shot until the weapon shows again

    ArrowsHat() { hatType = HatType::ArrowsHat; }

    void GetUnused() override;
    /// Launches an arrow from the hat along the wearer's forward; bound to onAttack.
    void SpawnArrow();
    /// The nearest other standing fighter of the session in front of the wearer (positive dot
    /// product of the direction to it with the wearer's forward), ties to the earlier in the
    /// session's list; null without a session, a wearer or such a fighter.
    GameFramework::EC::Entity* GetTurnTarget() const;
    /// Shows the weapon `seconds` after a shot; a later shot restarts the wait.
    void ReactivateSP(float seconds);

private:
    engine::RoutineHandle rearm;
};

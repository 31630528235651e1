#pragma once
// The axe thrower: release throws an axe on an arc (Axe); the hat re-arms 0.35 s after the axe's
// flight completes, and pays useStaminaAmount at that completion, so with the defaults it throws
// four times and the fourth completion destroys it.
//
// States: ready -> axe out (SpawnAxe) -> re-arming (OnAxeComplete: axe removed, stamina paid)
// -> ready (ReactivateAxe: weapon shown). Releases are ignored from the throw to the re-arm.

#include <memory>

#include "Arena/LoopThrowHat.h"
#include "engine/core/Ref.h"

namespace engine {
class Template;
}

class AxeThrowHat : public LoopThrowHat {
public:
    std::shared_ptr<const engine::Template> axePrefab;  ///< the axe
    engine::Ref<engine::SceneObject> axeGO;             ///< the axe in flight
    bool axeUnderway = false;                           ///< an axe is in flight or the hat is re-arming

    static constexpr float kReactivateDelay = 0.35f;  ///< seconds from completion to re-arm

    AxeThrowHat() { hatType = HatType::AxeThrowHat; }

    /// Bound to onAttack in the template: hides the weapon and throws an axe that follows it.
    void SpawnAxe();
    /// The axe's flight completed: it is removed and paid for; the hat re-arms after
    /// kReactivateDelay unless that used it up.
    void OnAxeComplete();
    /// Ready again: the weapon is shown.
    void ReactivateAxe();
    /// Ignored while axeUnderway.
    void GetUnused() override;

protected:
    void OnFlightComplete(LoopFlight& flight) override;

private:
    engine::Routine ReactivateAfterDelay();
};

#pragma once
// The boomerang: flies a whole loop (LoopFlight, 3 m deep so 6 m out, 2 m wide, 1 s) and comes
// back to its thrower, hitting whatever it passes on the way out and again on the way back. It
// removes itself at the end of the loop and when its thrower dies (its hat then never hears of
// the completion).
//
// The whoosh: the first child is the spinning model. onSwish runs twice per turn, as its local
// yaw passes 90 and 270 degrees: on entering the 10-degree window around each mark, or, when one
// frame's turn carried the model over a window without landing in it (a fast spin or a slow
// frame), on the first frame past it.

#include "Arena/LoopFlight.h"
#include "engine/core/Delegate.h"

namespace GameFramework::EC {
class LifeComponent;
}

class Boomerang : public LoopFlight {
public:
    float boomerangDamage = 30.0f;  ///< per hit
    /// The whoosh sound: twice per turn of the spinning model.
    engine::EventHook<> onSwish;
    bool swishedOnce = false;  ///< the current whoosh has been played

    static constexpr float kDist = 3.0f;      ///< metres
    static constexpr float kWidth = 2.0f;     ///< metres
    static constexpr float kLoopTime = 1.0f;  ///< seconds

    /// Stores the thrower, listens for its death, stores the followed object and flies kDist,
    /// kWidth along the thrower's forward, kLoopTime.
    void Throw(GameFramework::EC::Entity* thrower, engine::SceneObject* followeTransform) override;
    using LoopFlight::Throw;
    /// The thrower died: the boomerang destroys its scene object.
    void OnThrowerDie();

    /// One frame of the whoosh for the model's local yaw `yawDegrees` in [0, 360).
    void UpdateSwish(float yawDegrees);

    void onFrame() override;
    void onDestroy() override;

protected:
    float FlightLength(float time) const override { return time; }
    float HitDamage() const override { return boomerangDamage; }
    HatType HitHatType() const override { return HatType::BoomerangHat; }
    /// Stops listening for the thrower's death and removes the boomerang.
    void OnFlightComplete() override;

private:
    void StopListeningToThrower();

    engine::Ref<GameFramework::EC::LifeComponent> throwerLife;
    engine::SubscriptionId deathSubscription = 0;
    int lastGap = -1;  // the gap between windows of the previous frame outside a window; -1: none yet
};

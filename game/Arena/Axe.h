#pragma once
// The thrown axe: swung out on an arc to the thrower's right and a little past the far point
// (LoopFlight, 2.5 m deep, 3.5 m wide, 1 s a loop, flown for 1 / 1.75 of it). Its hat removes it
// at completion.

#include "Arena/LoopFlight.h"

class Axe : public LoopFlight {
public:
    float damage = 30.0f;  ///< per hit, set by the template

    static constexpr float kDist = 2.5f;         ///< metres
    static constexpr float kWidth = 3.5f;        ///< metres
    static constexpr float kLoopTime = 1.0f;     ///< seconds
    static constexpr float kLengthDivisor = 1.75f;

    /// Stores both and flies kDist, kWidth along the thrower's forward, kLoopTime.
    void Throw(GameFramework::EC::Entity* thrower, engine::SceneObject* followeTransform) override;
    using LoopFlight::Throw;

protected:
    float FlightLength(float time) const override { return time / kLengthDivisor; }
    float HitDamage() const override { return damage; }
    HatType HitHatType() const override { return HatType::AxeThrowHat; }
};

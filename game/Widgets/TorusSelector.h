#pragma once
// A carousel turned about its vertical axis: next / previous turn it one step (targetAngle
// degrees) from its current yaw, OnSet turns it to a given yaw. A turn is one tween under the key
// "RotateTorus" on this object, 0.75 s with a cubic ease-in-out on scaled time; it sets the local
// yaw and keeps the other two angles.
//
// Clicks are ignored while a click's turn runs (movementInProgress), so two quick taps turn one
// step. OnSet neither checks nor sets that flag, but its turn replaces a running one under the
// same key; every turn's completion clears the flag, so a click turn cut short by OnSet does
// not leave the selector locked.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"

class TorusSelector : public engine::Component {
public:
    static constexpr float kTurnSeconds = 0.75f;
    static constexpr const char* kTweenKey = "RotateTorus";

    float targetAngle = 90.0f;  ///< degrees per step
    engine::EventHook<> onSetNinety;
    engine::EventHook<> onSetZero;
    engine::EventHook<> onNext;
    engine::EventHook<> onPrevious;

    void OnClickNext();
    void OnClickPrevious();
    /// Fires onSetNinety for exactly 90 and onSetZero for exactly 0, then turns to yaw
    /// `setValue` degrees.
    void OnSet(float setValue);

    bool MovementInProgress() const { return movementInProgress; }

private:
    void TurnTo(float endYaw);

    bool movementInProgress = false;
};

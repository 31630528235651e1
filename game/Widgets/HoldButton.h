#pragma once
// An on-screen button that any finger can hold, such as the HIT button: a touch that goes down
// inside its rect presses it (onPress) and its lift or cancel releases it (onRelease). Unlike the
// UI's pointer events, which follow the first finger only, a second finger works too, so one
// thumb can steer with the stick while the other holds HIT. With no touch at all, mouse button 0
// presses it the same way.
//
// One hold at a time: further fingers on a held button are ignored. A touch that goes down
// elsewhere and slides onto the button does not press it. Switching the button off (its screen
// hides) releases a hold, so a hat is never left in use.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"

class HoldButton : public engine::Component {
public:
    engine::EventHook<> onPress;
    engine::EventHook<> onRelease;

    bool IsHeld() const { return heldBy != kNobody; }

    void onFrame() override;
    void onDisable() override;

private:
    static constexpr int kNobody = -1;
    static constexpr int kMouse = -2;

    void Press(int by);
    void Release();

    int heldBy = kNobody;  // finger id, kMouse or kNobody
};

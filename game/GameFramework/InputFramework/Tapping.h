#pragma once
// Press, hold, release: a start record when a press begins, an update with input every frame
// it lasts, an end record when it lifts, and an update without input on every other frame.
// No time or distance limit: any press is a tap start and any release a tap end.
//
// With a touch screen the mode follows the finger that began the press, by its id, until that
// finger lifts; other fingers neither end nor restart it, and a finger left down after the
// tapping finger lifted is not a tap (it never began one). Without touches it reads the
// pointer (mouse button 0).

#include "GameFramework/InputFramework/InputMode.h"

namespace GameFramework::InputFramework {

class Tapping : public InputMode {
public:
    const char* ToString() const override { return "Tapping"; }
    InputModeType ModeType() const override { return InputModeType::Tapping; }
    void Update(float dt) override;

    /// The finger id of the press being reported, -1 when none.
    int TrackedFingerId() const { return trackedFinger_; }

private:
    void Start();
    void Hold();
    void End();
    void Idle();

    int trackedFinger_ = -1;
    bool pointerPress_ = false;  // a press reported from the mouse (no touches)
};

}  // namespace GameFramework::InputFramework

#include "GameFramework/InputFramework/Tapping.h"

#include "engine/input/InputState.h"

namespace GameFramework::InputFramework {

using engine::input::TouchPhase;

void Tapping::Start() {
    TappingStartData record;
    CallInputStart(&record);
}
void Tapping::Hold() {
    TappingUpdateData record(true);
    CallInputUpdate(&record);
}
void Tapping::End() {
    TappingEndData record;
    CallInputEnd(&record);
}
void Tapping::Idle() {
    TappingUpdateData record(false);
    CallInputUpdate(&record);
}

void Tapping::Update(float /*dt*/) {
    const engine::input::InputState& in = Input();
    if (in.touchCount() > 0) {
        pointerPress_ = false;
        const engine::input::Touch* touch = trackedFinger_ >= 0 ? in.findTouch(trackedFinger_) : nullptr;
        if (trackedFinger_ >= 0 && !touch) {
            // The tracked touch vanished without an end phase reaching us (the engine's input
            // state shows every end for a frame, so only a swapped input source does this).
            trackedFinger_ = -1;
            End();
            return;
        }
        if (!touch) {
            // Not tracking: only a fresh press of touch 0 begins a tap.
            const engine::input::Touch& first = in.touch(0);
            if (first.phase == TouchPhase::Began) {
                trackedFinger_ = first.fingerId;
                Start();
            } else {
                Idle();
            }
            return;
        }
        switch (touch->phase) {
        case TouchPhase::Began: Start(); break;  // the id came back in a new press
        case TouchPhase::Moved:
        case TouchPhase::Stationary: Hold(); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            trackedFinger_ = -1;
            End();
            break;
        }
        return;
    }

    if (trackedFinger_ >= 0) {
        // As above: the tracked touch disappeared without its end phase.
        trackedFinger_ = -1;
        End();
        return;
    }
    if (in.mouseButtonPressedThisFrame()) {
        pointerPress_ = true;
        Start();
    } else if (in.mouseButtonHeld() && pointerPress_) {
        Hold();
    } else if (in.mouseButtonReleasedThisFrame() && pointerPress_) {
        pointerPress_ = false;
        End();
    } else {
        Idle();
    }
}

}  // namespace GameFramework::InputFramework

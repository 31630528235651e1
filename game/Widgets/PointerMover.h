#pragma once
// A needle sweeping to and fro across a bar until the player taps: every frame while running,
// normalizedPos moves by the unscaled frame time (one full sweep per second, so it runs while
// the game is paused) in the current direction, turning back at 1 and at 0 (clamped there, so
// the needle never leaves the bar), and the needle rectangle's anchored x becomes
// normalizedPos × barWidth. A press of the primary pointer in a running frame stops the sweep
// (after that frame's move) and fires onComplete; normalizedPos then holds the result.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiRect;
}

class PointerMover : public engine::Component {
public:
    /// Canvas units from the bar's start to its end.
    static constexpr float kDefaultBarWidth = 713.0f;

    engine::Ref<engine::ui::UiRect> pointerMover;
    bool direction = true;  ///< true: towards 1 (rightwards)
    float normalizedPos = 0.0f;  ///< 0..1 along the bar
    bool run = true;
    float barWidth = kDefaultBarWidth;
    engine::EventHook<> onComplete;

    void onFrame() override;
};

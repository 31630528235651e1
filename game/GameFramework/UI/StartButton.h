#pragma once
// The menu's tap-to-start area: a press on it (pointer down, not the release) starts the game
// through the MenuCanvas above it. Give its object a raycast-target graphic to receive presses.

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace GameFramework::UI {

class StartButton : public engine::Component, public engine::ui::PointerHandler {
public:
    void onPointerDown(engine::ui::PointerEvent& event) override;
    /// What a press does: OnTapToStartPressed of the MenuCanvas on the parent (or above).
    void Press();
};

}  // namespace GameFramework::UI

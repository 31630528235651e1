#pragma once
// Moves the level's player sideways on the spline it follows: each DraggingUpdateData adds its
// FrameDelta.x (negated with invertInput, times multiplier) to the lateral offset of the player's
// active SplineMovementMode, clamped to `range` (metres). The mode acts on the player found when
// the game starts, not on its own entity; without a spline mode on the player it does nothing.
//
// It translates every record it is subscribed to, also while inactive, once per entry of its
// connectedInputEvents: UpdateInput entries do the drag step; StartInput and EndInput entries
// have no translation and say so in the log.
//
// Data: {"type": "SplineInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 2},
//        "connectedInputEvents": ["UpdateInput"], "range": {"lowerBound": -1.5, "upperBound": 1.5},
//        "multiplier": 0.1}

#include "engine/core/Ref.h"
#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"
#include "GameFramework/Utility/Ranges.h"

namespace GameFramework::EC {
class MovementComponent;
}

namespace Splines {

class SplineMovementMode;

class SplineInputTranslationMode : public GameFramework::EC::InputTranslationMode {
public:
    // Designer fields.
    /// Allowed lateral offset, metres.
    GameFramework::Utility::FloatRange range{-1.0f, 1.0f};
    bool invertInput = false;
    /// Metres of offset per FrameDelta unit.
    float multiplier = 1.0f;

    /// Finds the level's player and its active spline movement mode.
    void OnLevelLoaded() override;
    void OnInputEvent(GameFramework::InputFramework::InputEventData* ied) override;

    /// The player's spline mode found when the game started; null when there was none or its
    /// movement component is gone.
    SplineMovementMode* ConnectedMode() const;

private:
    void DragUpdate(GameFramework::InputFramework::InputEventData& ied);

    engine::Ref<GameFramework::EC::MovementComponent> movementComponent;
    // Owned by the movement component's archetype entry; used only while that component lives.
    SplineMovementMode* connectedMode = nullptr;
};

}  // namespace Splines

#pragma once
// Drives one blend shape of a mesh with a drag: each DraggingUpdateData adds one component of
// its FrameDelta to the shape's weight, within weightRange (the engine's weights run 0..100). A
// step that would leave the range is refused whole and reports the bound it ran into, once per
// mode life. There is no invert setting: the designer picks the axis.
//
// The mesh is reached through the seam the animator uses for the same weights
// (engine::anim::AnimatedPropertyReceiver): `sm` names the object, the first component on it
// that implements the seam is the mesh, and `blendWeightIdx` counts its shapes from 0.
//
// It translates every record it is subscribed to, also while inactive (connect it to the update
// event of a Dragging mode: other records are reported as errors).
//
// Data: {"type": "BlendWeightInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 2},
//        "connectedInputEvents": ["UpdateInput"], "sm": "/Face", "blendWeightIdx": 0,
//        "weightRange": {"lowerBound": 0, "upperBound": 100}}

#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"
#include "GameFramework/InputFramework/AxisInfo.h"
#include "GameFramework/Utility/Ranges.h"

namespace engine::anim {
class AnimatedPropertyReceiver;
}

namespace GameFramework::EC {

class BlendWeightInputTranslationMode : public InputTranslationMode {
public:
    // Designer fields.
    /// The object whose mesh carries the blend shapes.
    engine::Ref<engine::SceneObject> sm;
    /// Blend shape index, 0..count-1; -1 until set.
    int blendWeightIdx = -1;
    InputFramework::InputAxis targetInputAxis = InputFramework::InputAxis::Vertical;
    /// Allowed weight, within 0..100.
    Utility::FloatRange weightRange;
    engine::EventHook<> onReachWeightUpper;
    engine::EventHook<> onReachWeightLower;

    // One-shot flags of the two hooks; set when the hook fires and never cleared.
    bool weightUpperEventDoOnce = false;
    bool weightLowerEventDoOnce = false;

    void OnInputEvent(InputFramework::InputEventData* ied) override;

    /// The blend-shape mesh on `sm`, or null.
    engine::anim::AnimatedPropertyReceiver* Mesh() const;
};

}  // namespace GameFramework::EC

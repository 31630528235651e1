#pragma once
// One designer-described effect of input on a transform (which property, which axis, how much,
// within which limits) and its binding to an input axis.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "GameFramework/Utility/Ranges.h"

namespace GameFramework::InputFramework {

/// The transform axis an effect acts on.
enum class Axis { X = 0, Y = 1, Z = 2 };
/// Which transform property an effect changes.
enum class EffectMode { Translation = 0, Rotation = 1, Scale = 2 };
/// Which component of the input feeds an effect; None: taps and the start and end of any input.
enum class InputAxis { Horizontal = 0, Vertical = 1, None = 2 };

struct AxisInfo {
    Axis effectAxis = Axis::X;
    /// Negate the drag input before use.
    bool invertAxis = false;
    EffectMode effect = EffectMode::Translation;
    /// Use the camera's axis instead of the world axis (translation and rotation; no range test then).
    bool isEffectCameraAxisRelative = true;
    /// Limit on the resulting world coordinate (metres, translation), signed angle from the world
    /// axis (degrees, rotation) or local scale component (scale); both ends included.
    Utility::FloatRange rangeLimit{-10.0f, 10.0f};
    /// Step per tap, per swipe record and per event on the None axis (metres, degrees or scale).
    float effectValue = 0.0f;
    /// Ease back to the transform recorded at initialisation while there is no input.
    bool returnToOriginalValue = false;
    /// Fraction of the remaining way eased back per second, >= 0.
    float returnSpeed = 1.0f;
    /// Drags: stop the target's directional movement while there is no input; taps: no easing back.
    bool stopMoveWhenNoInput = false;
    /// Drags: use the per-frame delta (swerve) instead of the stick direction.
    bool useDelta = false;
    /// Drags without delta: scale the input by the stick magnitude.
    bool useMagnitude = false;
    /// Drags with delta: factor on the delta.
    float dragModifier = 1.0f;
    /// Object the target turns toward after a translation or scale.
    engine::Ref<engine::SceneObject> lookAtTarget;
    bool lookAtTargetVerticalLook = false;
    /// Drags with delta: turn toward lookAtTarget while input is taking place / while there is none.
    bool lookAtWhileInput = true;
    bool lookAtWhileNoInput = false;
};

/// One binding of an effect to an input axis.
struct AxisCorelationDict {
    InputAxis inputAxis = InputAxis::Horizontal;
    AxisInfo axisInfo;
};

}  // namespace GameFramework::InputFramework

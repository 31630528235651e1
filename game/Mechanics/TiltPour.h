#pragma once
// Measures a pour by the bottle's tilt: while the pouring step's bottle (its pouringObject)
// leans at least `pourAngle` from upright the step pours, and the liquid in the glass rises;
// once it has poured for `secondsToFill` in all the pour is complete. Righting the bottle
// pauses the pour and keeps the level reached. The player tilts the bottle through its input
// translation modes.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "Mechanics/PourInObject.h"

namespace Mechanics {

class TiltPour : public engine::Component {
public:
    engine::Ref<PourInObject> pour;
    /// Rises with the pour: its local y scale goes from 0 to `fullLevel`.
    engine::Ref<engine::SceneObject> liquid;
    float pourAngle = 45.0f;     ///< degrees from upright, 0..180
    float secondsToFill = 2.0f;  ///< seconds of pouring, > 0
    float fullLevel = 1.0f;      ///< the liquid's local y scale when full, > 0

    /// 0 (empty) .. 1 (full).
    float FillLevel() const { return fillLevel; }
    /// Degrees between the bottle's up and the world's up.
    float BottleTilt() const;

    void onStart() override;
    void onFrame() override;

private:
    void ShowLevel();

    float fillLevel = 0.0f;
};

}  // namespace Mechanics

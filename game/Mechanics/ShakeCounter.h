#pragma once
// Measures a shake by the shaker's travel: while the shaking step runs, every leg of at least
// `minStroke` metres along the world x axis (one way, then back the other) is a stroke; after
// `strokesRequired` strokes the shaking is complete. Smaller jiggles count for nothing. The
// player moves the shaker (the step's objectToShake) through its input translation modes.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "Mechanics/ShakeObject.h"

namespace Mechanics {

class ShakeCounter : public engine::Component {
public:
    engine::Ref<ShakeObject> shake;
    int32_t strokesRequired = 6;
    float minStroke = 0.3f;  ///< metres, > 0
    /// Fires on every stroke counted.
    engine::EventHook<> onStroke;

    int32_t Strokes() const { return strokes; }

    void onFrame() override;

private:
    void CountStroke(ShakeObject& step);

    bool tracking = false;
    float peak = 0.0f;  // the far end of the leg under way (or where tracking began)
    int direction = 0;  // +1 / -1 along x, 0 before the first leg
    int32_t strokes = 0;
};

}  // namespace Mechanics

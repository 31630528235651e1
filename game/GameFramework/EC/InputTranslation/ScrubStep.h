#pragma once
// How the scrubbing modes read and apply a drag: the input value is one component of a drag
// update's FrameDelta (which points against the finger's motion), and a step is taken only
// when it keeps the value inside its range; a step that would leave the range is refused whole
// (the value does not snap to the bound) and reports the bound it ran into, once.

#include "engine/core/EventHook.h"
#include "GameFramework/InputFramework/AxisInfo.h"
#include "GameFramework/InputFramework/InputEventData.h"
#include "GameFramework/Utility/Ranges.h"

namespace GameFramework::EC {

inline float DragAxisValue(const InputFramework::DraggingUpdateData& update, InputFramework::InputAxis axis) {
    switch (axis) {
    case InputFramework::InputAxis::Horizontal: return update.FrameDelta().x;
    case InputFramework::InputAxis::Vertical: return update.FrameDelta().y;
    case InputFramework::InputAxis::None: break;
    }
    return 0.0f;
}

/// One bound's report: invoked the first time a step runs into it; `done` is never cleared.
struct BoundReport {
    bool& done;
    engine::EventHook<>& hook;
};

/// `value` + `step` when that lies inside `range`; otherwise `value`, with the report of the
/// bound the step ran into (upper for a positive step, lower for a negative one) made once.
inline float ScrubStep(const Utility::FloatRange& range, float value, float step, BoundReport upper, BoundReport lower) {
    if (range.InRange(value + step)) return value + step;
    BoundReport* bound = step > 0.0f ? &upper : step < 0.0f ? &lower : nullptr;
    if (bound && !bound->done) {
        bound->done = true;
        bound->hook.invoke();
    }
    return value;
}

}  // namespace GameFramework::EC

#pragma once
// The input value that the scrubbing modes read from a drag update: one component of its
// FrameDelta (which points against the finger's motion), or nothing for InputAxis::None.

#include "GameFramework/InputFramework/AxisInfo.h"
#include "GameFramework/InputFramework/InputEventData.h"

namespace GameFramework::EC {

inline float DragAxisValue(const InputFramework::DraggingUpdateData& update, InputFramework::InputAxis axis) {
    switch (axis) {
    case InputFramework::InputAxis::Horizontal: return update.FrameDelta().x;
    case InputFramework::InputAxis::Vertical: return update.FrameDelta().y;
    case InputFramework::InputAxis::None: break;
    }
    return 0.0f;
}

}  // namespace GameFramework::EC

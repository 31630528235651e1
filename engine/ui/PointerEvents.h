#pragma once
// Pointer events on UI widgets and on 3D objects.
//
// A component receives them by also deriving from PointerHandler and overriding the events it
// wants. The UI system finds the target of a press as follows: the topmost UI raycast target
// under the pointer, or, when no UI widget is there, the object the world pointer ray cast
// (WorldPointerRaycaster, given by the physics layer) reports. From that object it walks up the
// parents to the first object with an active, enabled PointerHandler component; every such
// handler on that object receives the events of the press:
//   down        the press frame
//   dragBegin   the first frame the pointer has moved UiSystem::dragThreshold pixels from the
//               press point while held; then drag on every frame it moves (and in that frame)
//   up          the release frame (to the press target, wherever the pointer is)
//   dragEnd     the release frame, after up, when a drag began
//   click       the release frame, after up, when the release is over the same target
// A UI hit without any handler above it still takes the press: nothing behind the UI receives it.
//
// The pointer is the engine pointer (mouse position and button 0), which the primary touch drives
// on a touch screen; one press is tracked at a time.

#include <functional>

#include <glm/glm.hpp>

namespace engine {
class SceneObject;
}

namespace engine::ui {

struct PointerEvent {
    glm::vec2 position{0.0f};       ///< pixels, origin bottom-left
    glm::vec2 pressPosition{0.0f};  ///< where the press began, pixels
    glm::vec2 delta{0.0f};          ///< pixels moved since the previous frame
    /// The object whose handlers receive the event. Valid during the dispatch only.
    SceneObject* target = nullptr;
    /// True when the target came from the world ray cast (a 3D object), false for UI.
    bool worldTarget = false;
    /// The world point the ray hit at the press, metres (world targets only).
    glm::vec3 worldPosition{0.0f};
    bool dragging = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(PointerEvent&) {}
    virtual void onPointerUp(PointerEvent&) {}
    virtual void onPointerClick(PointerEvent&) {}
    virtual void onDragBegin(PointerEvent&) {}
    virtual void onDrag(PointerEvent&) {}
    virtual void onDragEnd(PointerEvent&) {}
};

/// What the world pointer ray cast found: the object owning the hit collider and the hit point
/// (metres), or no object.
struct WorldPointerHit {
    SceneObject* object = nullptr;
    glm::vec3 point{0.0f};
};

/// Casts a ray from the main camera through a screen point (pixels, origin bottom-left).
using WorldPointerRaycaster = std::function<WorldPointerHit(glm::vec2 screenPoint)>;

}  // namespace engine::ui

/*
 * Turns the pointer state into a virtual stick and dispatches it as start, update and end records.
 * Update first checks once for a pointer already down, then either measures the held pointer
 * against its press point and returns, or handles a press or release and closes with an update
 * without input. The pressed flag and the stored positions carry the gesture from frame to frame.
 */
#include "GameFramework/InputFramework/Dragging.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace GameFramework::InputFramework {

void Dragging::UpdateDeviceSpecificInfo() {
    const float width = static_cast<float>(Input().screenSize().x);
    const float travel = fullInputScreenWidthPercentage / 100.0f * width;
    if (width <= 0.0f || travel <= 0.0f || inputLimitModifier <= 0.0f) {
        // An unknown screen (or broken settings) would make the ratio infinite: no frame deltas.
        if (!warnedNoScreen) {
            engine::log::warning("Dragging: screen width " + std::to_string(width) + " px with fullInputScreenWidthPercentage " +
                                 std::to_string(fullInputScreenWidthPercentage) + " and inputLimitModifier " +
                                 std::to_string(inputLimitModifier) + " gives no pixel ratio; FrameDelta stays zero.");
            // Update comes here every frame, so the flag keeps the log to one warning per object.
            warnedNoScreen = true;
        }
        deviceSpecificPixelToModRatio = 0.0f;
        return;
    }
    // With a width of 1080, 33 percent and a modifier of 30, travel is 356.4 pixels and the ratio
    // about 0.084 per pixel.
    deviceSpecificPixelToModRatio = 1.0f / (travel / inputLimitModifier);
}

void Dragging::SetPositions(const glm::vec3& p) {
    startingPos = p;
    previousFramePos = p;
    currentFramePos = p;
}

void Dragging::Update(float /*dt*/) {
    const engine::input::InputState& in = Input();
    UpdateDeviceSpecificInfo();
    const glm::vec3 pointer(in.mousePosition(), 0.0f);

    // The flag is false until the first Update has run. A press picked up here falls through to
    // the held branch, which reports a zero offset in the same frame.
    if (!firstCallToHandleInput) {
        if (pickUpOngoingInput && in.mouseButtonHeld()) {
            SetPositions(pointer);
            pressed = true;
            DraggingStartData start;
            CallInputStart(&start);
        }
        firstCallToHandleInput = true;
    }

    const bool released = in.mouseButtonReleasedThisFrame();
    if (pressed && !released) {
        currentFramePos = pointer;
        glm::vec3 d = currentFramePos - startingPos;
        const float radius = inputRegionPixelRadius;
        float length = glm::length(d);
        // With radius 25, an offset of (30, 40) has length 50 and shrinks to (15, 20): direction
        // (0.6, 0.8), magnitude 1.
        if (length > radius && length > 0.0f) {
            d *= radius / length;
            length = radius;
        }
        const glm::vec2 flat(d.x, d.y);
        const float flatLength = glm::length(flat);
        const glm::vec2 direction = flatLength > 0.00001f ? flat / flatLength : glm::vec2(0.0f);
        // Uses the unclamped positions, so movement beyond the stick radius still counts.
        const glm::vec2 frameDelta =
            glm::vec2(previousFramePos.x - currentFramePos.x, previousFramePos.y - currentFramePos.y) *
            deviceSpecificPixelToModRatio;
        const float magnitude = radius > 0.0f ? length / radius : 0.0f;
        DraggingUpdateData update(true, direction, frameDelta, magnitude);
        CallInputUpdate(&update);
        previousFramePos = currentFramePos;
        return;
    }
    if (pressed && released) {
        // Cleared before the end record goes out, so its handlers read a zero StartingPos.
        SetPositions(glm::vec3(0.0f));
        pressed = false;
        DraggingEndData end;
        CallInputEnd(&end);
    } else if (!pressed && in.mouseButtonPressedThisFrame()) {
        SetPositions(pointer);
        pressed = true;
        DraggingStartData start;
        CallInputStart(&start);
    }
    DraggingUpdateData idle(false, glm::vec2(0.0f), glm::vec2(0.0f), 0.0f);
    CallInputUpdate(&idle);
}

}  // namespace GameFramework::InputFramework

#pragma once
// A virtual stick read from the pointer (on a touch screen the primary touch drives it, so a
// second finger does not disturb the stick). While the pointer is held it reports, every frame,
// the direction and strength of the finger's offset from where it went down and the finger's
// per-frame movement.
//
// Frames: a press carries a start record then an update without input; each held frame one
// update with input; a release an end record then an update without input; idle frames an
// update without input.

#include <glm/vec3.hpp>

#include "GameFramework/InputFramework/InputMode.h"

namespace GameFramework::InputFramework {

class Dragging : public InputMode {
public:
    // Designer fields.
    /// Percent of the screen width a finger must travel for the frame deltas to add up to
    /// inputLimitModifier, > 0.
    float fullInputScreenWidthPercentage = 33.0f;
    /// Summed FrameDelta length over that travel, > 0.
    float inputLimitModifier = 30.0f;
    /// Radius of the virtual stick, pixels, > 0: the offset is clamped to it and Magnitude is
    /// measured against it.
    float inputRegionPixelRadius = 25.0f;
    /// On the very first frame, treat a pointer button already held as a fresh press.
    bool pickUpOngoingInput = false;

    const char* ToString() const override { return "Dragging"; }
    InputModeType ModeType() const override { return InputModeType::Dragging; }
    void Update(float dt) override;

    /// Recomputes the pixel-to-unit ratio from the screen width (done every frame).
    void UpdateDeviceSpecificInfo();
    /// FrameDelta units per pixel; 0 while the screen width is unknown.
    float DeviceSpecificPixelToModRatio() const { return deviceSpecificPixelToModRatio; }
    bool IsPressed() const { return pressed; }
    /// Pixels, z always 0; zero while idle.
    const glm::vec3& StartingPos() const { return startingPos; }

private:
    void SetPositions(const glm::vec3& p);

    bool pressed = false;
    float deviceSpecificPixelToModRatio = 0.0f;
    glm::vec3 startingPos{0.0f};
    glm::vec3 previousFramePos{0.0f};
    glm::vec3 currentFramePos{0.0f};
    bool firstCallToHandleInput = false;
    bool warnedNoScreen = false;
};

}  // namespace GameFramework::InputFramework

#pragma once
// The root of a screen-space UI overlay. Every object under the canvas's object is UI: the UI
// system lays it out over the whole screen, draws it after the 3D scene, hit-tests it, and puts
// it on the UI layer (engine::layers::kUI) so "is the pointer over UI" finds it.
//
// Canvases stack by sortOrder (higher on top); equal orders stack in the order they were enabled.
// A canvas under another canvas is its own root (the outer canvas skips its subtree).
//
// Scaling (canvas units to pixels):
//   ConstantPixelSize    one canvas unit is `scaleFactor` pixels on every screen
//   ScaleWithScreenSize  layouts are made for `referenceResolution`; the factor blends, in log
//                        space, the width ratio (match 0) and the height ratio (match 1):
//                        2 ^ lerp(log2(screen.x / ref.x), log2(screen.y / ref.y), match)
//                        so a portrait layout matched on width keeps its width on any phone, and
//                        match 0.5 weighs both sides (the usual choice when the app may rotate).
//                        With `followOrientation` the reference turns with the screen: a portrait
//                        reference is read as its landscape twin on a landscape screen (and back),
//                        so one layout keeps its proportions when the phone or window rotates
//                        instead of overflowing the short side.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine::ui {

enum class CanvasScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};  ///< canvas units, each > 0
    float matchWidthOrHeight = 0.0f;                   ///< 0 = width .. 1 = height
    bool followOrientation = false;                    ///< swap the reference's sides on a rotated screen
    float scaleFactor = 1.0f;                          ///< ConstantPixelSize: pixels per unit, > 0

    /// Pixels per canvas unit on a screen of `screen` pixels (1 for a degenerate screen or
    /// reference, which the data checks should have refused).
    float computeScaleFactor(glm::vec2 screen) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine::ui

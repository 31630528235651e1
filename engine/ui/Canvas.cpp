/*
 * Turns a screen size into pixels per canvas unit, and registers the canvas with the world's
 * UiSystem from onEnable until onDisable.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Canvas::computeScaleFactor(glm::vec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    glm::vec2 reference = referenceResolution;
    const bool screenIsLandscape = screen.x > screen.y;
    const bool referenceIsLandscape = reference.x > reference.y;
    if (followOrientation && screenIsLandscape != referenceIsLandscape) reference = glm::vec2(reference.y, reference.x);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // With a 1080 x 1920 reference, no swap and a 2160 x 1920 screen, the logs are 1 and 0, so
    // match 0.5 gives 2^0.5, about 1.41. The early return above keeps both ratios positive, as
    // log2 needs.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::onEnable() { UiSystem::of(world()).add(*this); }

void Canvas::onDisable() { UiSystem::of(world()).remove(*this); }

}  // namespace engine::ui

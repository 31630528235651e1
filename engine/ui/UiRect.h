#pragma once
// The rectangle of a UI object inside its parent's rectangle, in the manner of a stretchy layout
// box: anchors (fractions of the parent rectangle), a pivot (fraction of this rectangle), an
// anchored position and a size delta (both in canvas units), and a scale about the pivot.
//
// Canvas units become pixels through the canvas's scale factor (see Canvas.h), so a layout made
// for the reference resolution keeps its proportions on every phone. Screen rectangles are
// pixels with the origin at the bottom-left corner, y up, like the input and the renderer.
//
// Layout, per axis, given the parent rectangle P and u pixels per canvas unit:
//   anchor box   A = [P.min + anchorMin * P.size, P.min + anchorMax * P.size]
//   size         s = (A.max - A.min) + sizeDelta * u
//   pivot point  q = A.min + (A.max - A.min) * pivot + anchoredPosition * u
//   rectangle    [q - s * scale * pivot, q + s * scale * (1 - pivot)]
// Children see the scaled rectangle and u * scale, so a scale shrinks a whole subtree.
//
// The UI system writes screenRect() when it lays out the canvases (every frame, and on demand
// for ray casts); an object without a UiRect passes its parent's rectangle on to its children.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine::ui {

/// An axis-aligned rectangle in screen pixels (origin bottom-left, y up).
struct PixelRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    /// Min edges inclusive, max edges exclusive, so abutting rectangles never share a pixel.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    bool operator==(const PixelRect&) const = default;
};

class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};         ///< fractions 0..1 of the parent rectangle
    glm::vec2 anchorMax{0.5f};         ///< fractions 0..1, >= anchorMin
    glm::vec2 pivot{0.5f};             ///< fraction 0..1 of this rectangle
    glm::vec2 anchoredPosition{0.0f};  ///< canvas units, pivot relative to its anchor point
    glm::vec2 sizeDelta{100.0f};       ///< canvas units added to the anchor box's size
    glm::vec2 scale{1.0f};             ///< about the pivot; applies to the subtree too

    /// Pins the rectangle to one point of the parent (anchors and pivot at `anchor`), offset by
    /// `position` and sized `size` (canvas units).
    void placeAt(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    /// Fills the parent, inset by `insets` (canvas units on each side).
    void stretch(glm::vec2 insets = glm::vec2(0.0f));

    /// Pixels, as of the last layout.
    const PixelRect& screenRect() const { return screenRect_; }
    /// Pixels per canvas unit of this rectangle's content (the canvas scale times the scales of
    /// this rectangle and its ancestors), as of the last layout.
    glm::vec2 unitScale() const { return unitScale_; }

    /// The layout formula of the file comment.
    static PixelRect layout(const PixelRect& parent, glm::vec2 pixelsPerUnit, glm::vec2 anchorMin,
                            glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta,
                            glm::vec2 scale);

private:
    friend class UiSystem;
    PixelRect screenRect_;
    glm::vec2 unitScale_{1.0f};
};

}  // namespace engine::ui

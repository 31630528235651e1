#pragma once
// A text label drawn with the renderer's TrueType faces (render/Font.h), placed in its rectangle
// by a nine-way alignment. The text is not clipped or wrapped: '\n' starts a new line.

#include "engine/ui/UiGraphic.h"

#include <cstdint>
#include <string>

namespace engine::ui {

enum class UiTextAlignment : std::uint8_t {
    TopLeft, Top, TopRight,
    Left, Center, Right,
    BottomLeft, Bottom, BottomRight,
};

class UiText : public UiGraphic {
public:
    std::string text;
    float fontSize = 36.0f;  ///< line height in canvas units, > 0
    UiTextAlignment alignment = UiTextAlignment::Center;
    bool bold = false;

    void setText(std::string value) { text = std::move(value); }

    /// Nothing for empty text, a non-positive size or a transparent colour.
    void draw(render::RenderList& list, const PixelRect& rect, glm::vec2 unitScale) const override;
};

}  // namespace engine::ui

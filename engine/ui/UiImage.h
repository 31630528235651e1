#pragma once
// A coloured (optionally textured) rectangle, optionally filled only in part: a progress bar,
// a cooldown dial, a background.

#include "engine/render/RenderHandles.h"
#include "engine/ui/UiGraphic.h"

#include <cstdint>

namespace engine::ui {

enum class UiFillMethod : std::uint8_t {
    None,        ///< the whole rectangle
    Horizontal,  ///< left to right
    Vertical,    ///< bottom to top
    Radial,      ///< clockwise from 12 o'clock
};

class UiImage : public UiGraphic {
public:
    render::TextureHandle texture;               ///< null: plain colour; set in code
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};    ///< u0, v0, u1, v1 (v0 = bottom row)
    UiFillMethod fillMethod = UiFillMethod::None;
    float fillAmount = 1.0f;                     ///< 0..1 of the rectangle shown (clamped when drawn)
    float cornerRadius = 0.0f;                   ///< canvas units

    void setFillAmount(float amount) { fillAmount = amount; }

    void draw(render::RenderList& list, const PixelRect& rect, glm::vec2 unitScale) const override;
};

}  // namespace engine::ui

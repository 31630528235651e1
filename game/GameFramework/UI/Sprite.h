#pragma once
// A picture as the UI draws it: a tint and an optional texture. The shipped content uses plain
// colourful shapes, so most pictures are a colour alone; a texture is set in code.

#include <glm/vec4.hpp>

#include "engine/render/RenderHandles.h"

namespace engine::ui {
class UiImage;
}

struct Sprite {
    glm::vec4 color{1.0f};                 ///< RGBA 0..1
    engine::render::TextureHandle texture;  ///< null: the colour alone

    /// Gives `image` this picture (its colour times `tint`, and its texture); the image's fill
    /// settings stay.
    void ApplyTo(engine::ui::UiImage& image, const glm::vec4& tint = glm::vec4(1.0f)) const;

    bool operator==(const Sprite&) const = default;
};

/*
 * Writes a colour, multiplied per channel by a tint, and a texture into a UI image.
 */
#include "GameFramework/UI/Sprite.h"

#include "engine/ui/UiImage.h"

void Sprite::ApplyTo(engine::ui::UiImage& image, const glm::vec4& tint) const {
    image.color = color * tint;
    image.texture = texture;
}

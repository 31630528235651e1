#include "engine/render/BlobShadowCaster.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

Bounds transformBounds(const Bounds& local, const glm::mat4& model) {
    // Arvo's method: the world extent along each axis is |M| times the local half size.
    const glm::vec3 centre = glm::vec3(model * glm::vec4(local.centre(), 1.0f));
    const glm::vec3 half = local.size() * 0.5f;
    glm::vec3 extent(0.0f);
    for (int col = 0; col < 3; ++col)
        extent += glm::abs(glm::vec3(model[col])) * half[col];
    return {centre - extent, centre + extent};
}

std::optional<BlobShadow> blobShadowFor(const Bounds& local, const glm::mat4& model, const RenderSettings& settings) {
    const Bounds world = transformBounds(local, model);
    const float floor = settings.floorHeight;
    if (world.max.y < floor) return std::nullopt;
    const float height = std::max(world.min.y - floor, 0.0f);
    const float fade = std::max(settings.shadowFadeHeight, 1e-3f);
    if (height >= fade) return std::nullopt;
    const float t = height / fade;  // 0 on the floor, 1 at the fade height
    const glm::vec3 size = world.size();
    BlobShadow blob;
    blob.centre = {world.centre().x, floor, world.centre().z};
    // A touch wider than the footprint so the blob shows around the base; it spreads as it rises.
    blob.radius = 0.5f * std::max(size.x, size.z) * 1.15f * (1.0f + 0.35f * t);
    blob.strength = (1.0f - t) * (1.0f - t);
    if (blob.radius <= 1e-4f) return std::nullopt;
    return blob;
}

}  // namespace engine::render

#pragma once
// Soft blob shadows: a dark disc straight below a shadow-casting mesh on the floor plane, sized
// by the mesh's footprint and fading out as the mesh rises. Cheap, readable on a phone, and
// independent of light direction on purpose (fighters read by their feet).

#include "engine/render/MeshData.h"
#include "engine/render/RenderList.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine::render {

/// World-space box around a mesh-space box moved by `model`.
Bounds transformBounds(const Bounds& local, const glm::mat4& model);

/// The blob under a mesh with mesh-space `local` bounds, or nothing when the mesh lies wholly
/// below the floor or higher than settings.shadowFadeHeight above it.
std::optional<BlobShadow> blobShadowFor(const Bounds& local, const glm::mat4& model, const RenderSettings& settings);

}  // namespace engine::render

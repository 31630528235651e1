/*
 * Turns a component's shape settings, or an explicitly assigned mesh, into a mesh handle plus a
 * scale matrix for drawing, and into bounds. An assigned mesh takes precedence over the shape
 * fields. Otherwise the sizes are checked first, then a shared built-in primitive is scaled to
 * fit, except for capsules whose proportions need their own mesh. The bounds are computed from the
 * same fields separately, so both switches must change together.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadowCaster.h"
#include "engine/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace engine::render {

namespace {
// The built-in primitives' sizes (ProceduralMesh.h defaults): shapes of other sizes are drawn
// as those scaled, which is exact for every shape but a capsule of other proportions.
constexpr float kPrimitiveRadius = 0.5f;
constexpr float kCapsuleHeight = 2.0f;
constexpr float kCylinderHeight = 2.0f;
constexpr float kConeHeight = 1.0f;
constexpr float kPlaneSide = 10.0f;

// A height of zero or less means unset and selects the shape's default, which is why shapeProblem
// does not check height.
float heightOr(float height, float fallback) { return height > 0.0f ? height : fallback; }

/// Capsule length including both caps, never shorter than its two caps.
float capsuleLength(float radius, float height) { return std::max(heightOr(height, kCapsuleHeight), 2.0f * radius); }
}  // namespace

void MeshRenderer::onEnable() { world().getOrAddSystem<RenderSystem>().add(*this); }

void MeshRenderer::onDisable() {
    if (RenderSystem* system = world().system<RenderSystem>()) system->remove(*this);
}

void MeshRenderer::setKeyword(std::string_view keyword, bool enabled) {
    if (enabled)
        material.enableKeyword(keyword);
    else
        material.disableKeyword(keyword);
}

// Returns the offending field's name and a message, or two nulls when the shape is usable. The
// comparisons are written as !(x > 0) so that NaN is rejected as well.
std::pair<const char*, const char*> MeshRenderer::shapeProblem() const {
    switch (shape) {
        case PrimitiveShape::Box:
            if (!(boxSize.x > 0.0f && boxSize.y > 0.0f && boxSize.z > 0.0f))
                return {"boxSize", "boxSize must be > 0 on every axis"};
            break;
        case PrimitiveShape::Plane:
            if (!(planeSize.x > 0.0f && planeSize.y > 0.0f)) return {"planeSize", "planeSize must be > 0 on both axes"};
            break;
        case PrimitiveShape::Sphere:
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Cone:
            if (!(radius > 0.0f)) return {"radius", "radius must be > 0"};
            break;
        case PrimitiveShape::Count: return {"shape", "no shape"};
    }
    return {nullptr, nullptr};
}

// An assigned mesh passes without looking at the shape fields; whether its handle is still valid
// is tested in resolveMesh.
bool MeshRenderer::shapeIsDrawable() const {
    if (!mesh_.isNull()) return true;
    const char* problem = shapeProblem().second;
    if (problem && !reportedBadShape_) {
        reportedBadShape_ = true;
        log::error("MeshRenderer on " + sceneObject().path() + ": " + problem + "; drawing nothing");
    }
    return problem == nullptr;
}

MeshHandle MeshRenderer::resolveMesh(RenderSystem& system, glm::mat4& meshToObject) const {
    // Set before any return, so assigned meshes and custom capsules, which are used at their own
    // size, get the identity.
    meshToObject = glm::mat4(1.0f);
    if (!mesh_.isNull()) return system.renderer().isValid(mesh_) ? mesh_ : MeshHandle{};
    if (!shapeIsDrawable()) return {};
    const float across = radius / kPrimitiveRadius;
    glm::vec3 scale(1.0f);
    switch (shape) {
        case PrimitiveShape::Box: scale = boxSize; break;
        case PrimitiveShape::Sphere: scale = glm::vec3(across); break;
        case PrimitiveShape::Capsule: {
            // Cross-multiplying compares length / radius with the built-in ratio of 4 without
            // dividing. Radius 0.25 and height 1 give 0.5 on both sides, so the built-in is scaled
            // by 0.5. With height unset the length is 2, giving 1.0 against 0.5, and a separate
            // mesh is requested.
            const float length = capsuleLength(radius, height);
            // A uniformly scaled built-in capsule when the proportions match; caps would be
            // squashed by a non-uniform scale, so other proportions get their own mesh.
            if (length * kPrimitiveRadius != kCapsuleHeight * radius) return system.capsuleMesh(radius, length);
            scale = glm::vec3(across);
            break;
        }
        // Radius 1 and height 3 give a scale of (2, 1.5, 2).
        case PrimitiveShape::Cylinder: scale = {across, heightOr(height, kCylinderHeight) / kCylinderHeight, across}; break;
        case PrimitiveShape::Cone: scale = {across, heightOr(height, kConeHeight) / kConeHeight, across}; break;
        // planeSize.y runs along z. The plane has no thickness, so y keeps a scale of 1.
        case PrimitiveShape::Plane: scale = {planeSize.x / kPlaneSide, 1.0f, planeSize.y / kPlaneSide}; break;
        case PrimitiveShape::Count: return {};
    }
    meshToObject = glm::scale(glm::mat4(1.0f), scale);
    return system.renderer().primitive(shape);
}

Bounds MeshRenderer::localBounds() const {
    if (!mesh_.isNull()) {
        const RenderSystem* system = world().system<RenderSystem>();
        // Without a render system there is no renderer to ask, so the box is zero.
        return system ? system->renderer().meshBounds(mesh_) : Bounds{};
    }
    if (!shapeIsDrawable()) return {};
    glm::vec3 half(0.0f);
    switch (shape) {
        case PrimitiveShape::Box: half = boxSize * 0.5f; break;
        case PrimitiveShape::Sphere: half = glm::vec3(radius); break;
        case PrimitiveShape::Capsule: half = {radius, capsuleLength(radius, height) * 0.5f, radius}; break;
        case PrimitiveShape::Cylinder: half = {radius, heightOr(height, kCylinderHeight) * 0.5f, radius}; break;
        case PrimitiveShape::Cone: half = {radius, heightOr(height, kConeHeight) * 0.5f, radius}; break;
        case PrimitiveShape::Plane: half = {planeSize.x * 0.5f, 0.0f, planeSize.y * 0.5f}; break;
        case PrimitiveShape::Count: break;
    }
    // Shapes are centred on the object's origin, cones included, so the half extents mirror around
    // zero.
    return {-half, half};
}

Bounds MeshRenderer::bounds() const {
    // A zero local box (nothing to draw) lands on the object's position.
    return transformBounds(localBounds(), transform().localToWorldMatrix());
}

}  // namespace engine::render

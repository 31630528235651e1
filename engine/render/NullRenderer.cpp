/*
 * Answers the Renderer interface with bookkeeping alone. Creating a mesh takes a slot in a handle
 * pool and stores the mesh's bounds under the slot's index; render() later reads those bounds to
 * work out blob shadows and frustum culling. A frame's counts build up in a local RenderStats,
 * which then replaces the last-frame figures and is added to the running totals.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/BlobShadowCaster.h"
#include "engine/render/Frustum.h"

#include <algorithm>

#include <cassert>

namespace engine::render {

NullRenderer::NullRenderer(glm::ivec2 screenSize) : screenSize_(glm::max(screenSize, glm::ivec2(1))) {}

MeshHandle NullRenderer::createMesh(const MeshData& data) {
    // validate() answers with text, and an empty text means the data is usable. A refused mesh
    // gets a null handle and takes no slot.
    if (const char* problem = data.validate(); *problem) {
        log::error(std::string("Cannot create mesh: ") + problem);
        return {};
    }
    const HandlePool::Slot slot = meshes_.allocate();
    // bounds_ runs parallel to the pool's slots and only grows; a reused slot overwrites the box
    // of the mesh before it.
    if (bounds_.size() < meshes_.capacity()) bounds_.resize(meshes_.capacity());
    bounds_[slot.index] = data.computeBounds();
    return {slot.index, slot.generation};
}

void NullRenderer::destroyMesh(MeshHandle mesh) {
    assert(!isPrimitive(mesh) && "built-in primitive meshes are shared; do not destroy them");
    meshes_.release(mesh.index, mesh.generation);
}

// The liveness check must come first, because destroyMesh() leaves the old box in place.
Bounds NullRenderer::meshBounds(MeshHandle mesh) const {
    return isValid(mesh) ? bounds_[mesh.index] : Bounds{};
}

TextureHandle NullRenderer::createTexture(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        log::error("Cannot create texture: size " + std::to_string(width) + "x" + std::to_string(height) +
                   (rgba ? "" : " without pixels"));
        return {};
    }
    const HandlePool::Slot slot = textures_.allocate();
    return {slot.index, slot.generation};
}

void NullRenderer::destroyTexture(TextureHandle texture) { textures_.release(texture.index, texture.generation); }

void NullRenderer::render(const RenderList& list) {
    RenderStats s;
    Camera camera = list.settings.camera;
    // The list is const, so the size goes into a copy of its camera. setScreenSize() stores its
    // argument unclamped, hence the minimum of 1 here.
    camera.setScreenSize(glm::max(screenSize(), glm::ivec2(1)));
    const Frustum frustum(camera.viewProjectionMatrix());
    visibleOpaqueMeshes_.clear();
    for (const MeshDraw& draw : list.meshes()) {
        if (!isValid(draw.mesh)) {
            ++s.skippedMeshes;
            continue;
        }
        ++s.meshes;
        const Bounds& bounds = bounds_[draw.mesh.index];
        // Shadows are counted before culling, so a mesh outside the view can still add one.
        if (draw.castShadow && blobShadowFor(bounds, draw.model, list.settings)) ++s.blobShadows;
        if (!frustum.intersectsBounds(bounds, draw.model)) {
            ++s.culledMeshes;
            continue;
        }
        // The batches a window would draw: one per mesh among the opaque, one per transparent.
        if (draw.material && draw.material->transparent)
            ++s.meshBatches;
        else
            visibleOpaqueMeshes_.push_back(draw.mesh.index);
    }
    // Sorting puts equal indices side by side, as unique() needs: visible opaque meshes 3, 1, 3
    // become 1, 3, 3 and count as 2 batches.
    std::sort(visibleOpaqueMeshes_.begin(), visibleOpaqueMeshes_.end());
    s.meshBatches += static_cast<uint32_t>(
        std::unique(visibleOpaqueMeshes_.begin(), visibleOpaqueMeshes_.end()) - visibleOpaqueMeshes_.begin());
    s.blobShadows += static_cast<uint32_t>(list.blobShadows().size());
    s.lineStrips = static_cast<uint32_t>(list.lines().size());
    s.particles = static_cast<uint32_t>(list.particles().size());
    s.uiQuads = static_cast<uint32_t>(list.uiQuads().size());
    for (const TextRun& run : list.texts()) {
        Font* font = fonts_.face(run.bold);
        if (!font) continue;
        ++s.textRuns;
        s.glyphs += font->visibleGlyphCount(list.text(run));
    }
    last_ = s;
    // Totals are summed field by field, so a counter added to RenderStats needs its own line here.
    total_.meshes += s.meshes;
    total_.culledMeshes += s.culledMeshes;
    total_.meshBatches += s.meshBatches;
    total_.skippedMeshes += s.skippedMeshes;
    total_.blobShadows += s.blobShadows;
    total_.lineStrips += s.lineStrips;
    total_.particles += s.particles;
    total_.uiQuads += s.uiQuads;
    total_.textRuns += s.textRuns;
    total_.glyphs += s.glyphs;
    ++frames_;
}

bool NullRenderer::screenshot(const std::string& path) {
    log::warning("Screenshot " + path + " not written: the headless renderer has no pixels");
    return false;
}

}  // namespace engine::render

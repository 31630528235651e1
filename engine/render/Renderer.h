#pragma once
// What the game draws through. Two implementations: GlRenderer (a window's GLES 3 context) and
// NullRenderer (headless: accepts everything, draws nothing, counts what it was given).
//
// Usage per frame: fill a RenderList (meshes by handle, lines, particles, UI, text), then
// render(list). Meshes are uploaded once with createMesh, or taken from primitive().

#include "engine/render/Font.h"
#include "engine/render/MeshData.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/RenderList.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace engine::render {

/// Counts of what one render() call was given (after dropping invalid items).
struct RenderStats {
    uint32_t meshes = 0;         ///< valid mesh draws submitted, culled ones included
    uint32_t culledMeshes = 0;   ///< of those, outside the camera's view: not drawn
    uint32_t meshBatches = 0;    ///< instanced draws: one per mesh among the visible opaque ones, one per transparent
    uint32_t drawCalls = 0;      ///< every draw call the frame issued (0 for the headless renderer)
    uint32_t skippedMeshes = 0;  ///< stale or null mesh handles
    uint32_t blobShadows = 0;    ///< from shadow casters plus explicit blobs
    uint32_t lineStrips = 0;
    uint32_t particles = 0;
    uint32_t uiQuads = 0;
    uint32_t textRuns = 0;
    uint32_t glyphs = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Bad data (see MeshData::validate) logs an error and returns a null handle.
    virtual MeshHandle createMesh(const MeshData& data) = 0;
    /// Stale handles are ignored. Built-in primitives must not be destroyed (asserted).
    virtual void destroyMesh(MeshHandle mesh) = 0;
    virtual bool isValid(MeshHandle mesh) const = 0;
    /// Mesh-space bounds; a zero box for invalid handles.
    virtual Bounds meshBounds(MeshHandle mesh) const = 0;

    /// 8-bit RGBA, row 0 = top row of the picture. Null for bad sizes (logged).
    virtual TextureHandle createTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;

    virtual void render(const RenderList& list) = 0;
    /// Pixels of the surface drawn to (the window's drawable size).
    virtual glm::ivec2 screenSize() const = 0;
    /// Writes the last rendered frame as PNG; false (logged) when there is nothing to read.
    virtual bool screenshot(const std::string& path) = 0;

    virtual const RenderStats& lastFrameStats() const = 0;
    virtual uint64_t framesRendered() const = 0;

    /// The shared built-in mesh of `shape` at its default size, uploaded on first use.
    MeshHandle primitive(PrimitiveShape shape);
    bool isPrimitive(MeshHandle mesh) const;

    /// Text measurement in pixels, identical for every renderer (same fonts, same layout).
    glm::vec2 measureText(std::string_view text, float pixelSize, bool bold = false) {
        return fonts_.measure(text, pixelSize, bold);
    }
    FontLibrary& fonts() { return fonts_; }

protected:
    FontLibrary fonts_;

private:
    std::array<MeshHandle, static_cast<size_t>(PrimitiveShape::Count)> primitives_{};
};

}  // namespace engine::render

#pragma once
// Headless renderer: validates and counts what it is given, draws nothing. Text is still laid out
// with the real fonts, so glyph counts and measurements match the GL renderer (glyphs are counted
// from the outlines, without baking the atlases a window would draw from).

#include "engine/render/HandlePool.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine::render {

class NullRenderer final : public Renderer {
public:
    /// `screenSize` stands in for a window's drawable size (cameras need an aspect).
    explicit NullRenderer(glm::ivec2 screenSize = {1280, 720});

    MeshHandle createMesh(const MeshData& data) override;
    void destroyMesh(MeshHandle mesh) override;
    bool isValid(MeshHandle mesh) const override { return meshes_.isLive(mesh.index, mesh.generation); }
    Bounds meshBounds(MeshHandle mesh) const override;

    TextureHandle createTexture(int width, int height, const uint8_t* rgba) override;
    void destroyTexture(TextureHandle texture) override;

    void render(const RenderList& list) override;
    glm::ivec2 screenSize() const override { return screenSize_; }
    void setScreenSize(glm::ivec2 size) { screenSize_ = size; }
    bool screenshot(const std::string& path) override;

    const RenderStats& lastFrameStats() const override { return last_; }
    uint64_t framesRendered() const override { return frames_; }
    /// Sums over every frame so far.
    const RenderStats& totalStats() const { return total_; }
    uint32_t liveMeshCount() const { return meshes_.liveCount(); }
    uint32_t liveTextureCount() const { return textures_.liveCount(); }

private:
    HandlePool meshes_;
    std::vector<Bounds> bounds_;
    std::vector<uint32_t> visibleOpaqueMeshes_;  // scratch of render(), reused
    HandlePool textures_;
    glm::ivec2 screenSize_;
    RenderStats last_;
    RenderStats total_;
    uint64_t frames_ = 0;
};

}  // namespace engine::render

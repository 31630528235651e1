#pragma once
// The OpenGL ES 3.0 renderer over a Window's context.
//
// Frame order: opaque meshes (lit: one directional light, sky/ground ambient, Lambert and a rim
// term), blob shadows on the floor plane, transparent meshes back to front, line ribbons and
// particles (blended, no depth writes), then the UI (quads and text in submission order, no
// depth). screenshot() and readFramebuffer() read the frame last rendered, so call them after
// render() and before Window::swapBuffers().

#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine::render {

class Window;

class GlRenderer final : public Renderer {
public:
    /// Compiles the shaders on `window`'s context (made current here). Logs and returns null
    /// when the context is not GLES 3 or a shader fails; the caller falls back to headless.
    static std::unique_ptr<GlRenderer> create(Window& window);
    ~GlRenderer() override;

    MeshHandle createMesh(const MeshData& data) override;
    void destroyMesh(MeshHandle mesh) override;
    bool isValid(MeshHandle mesh) const override;
    Bounds meshBounds(MeshHandle mesh) const override;

    TextureHandle createTexture(int width, int height, const uint8_t* rgba) override;
    void destroyTexture(TextureHandle texture) override;

    void render(const RenderList& list) override;
    glm::ivec2 screenSize() const override;
    bool screenshot(const std::string& path) override;
    /// The last rendered frame, row 0 = top; empty (logged) before the first frame.
    Image readFramebuffer();

    const RenderStats& lastFrameStats() const override;
    uint64_t framesRendered() const override;

private:
    GlRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render

#pragma once
// The rendering facility of a world: owns the Renderer and, once per frame in afterFrame (after
// every component's onAfterFrame), builds one RenderList and draws it.
//
//   auto& rendering = world.getOrAddSystem<render::RenderSystem>();         // headless
//   auto& rendering = world.getOrAddSystem<render::RenderSystem>(window);   // GLES 3 on a window
//
// A frame's list, in this order:
//   1. settings: the system's base settings, then the first enabled LightSettings, then the
//      main CameraComponent's pose, lens and clear colour (no camera: the base settings' camera)
//   2. every enabled MeshRenderer on an active object, in the order they were enabled
//   3. every enabled LineRenderer on an active object, in the order they were enabled
//   4. each RenderContributor, in registration order
// The renderer then draws opaque meshes, shadows, transparent meshes, lines and particles, and
// the UI last (see GlRenderer.h), so a contributor's UI always covers the 3D scene.
//
// Presenting: the system never swaps the window's buffers. The application's loop calls
// present() (or Window::swapBuffers) after World::tick, so screenshot() in between reads the
// frame just drawn.
//
// Components find the system with world.getOrAddSystem<RenderSystem>() when they are enabled;
// an application that wants a window adds the system with it before loading any scene, or
// calls useWindow() later (meshes created in code through the old renderer are lost then).

#include "engine/core/EngineSystem.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::render {

class CameraComponent;
class LightSettings;
class LineRenderer;
class MeshRenderer;
class RenderContributor;
class Window;

class RenderSystem final : public EngineSystem {
public:
    /// Headless: a NullRenderer whose screen is `headlessScreenSize` pixels.
    explicit RenderSystem(glm::ivec2 headlessScreenSize = {1280, 720});
    /// A GlRenderer on `window` (which must outlive the system); falls back to headless, with a
    /// warning, when the window's context cannot run the GL renderer.
    explicit RenderSystem(Window& window);
    /// Any renderer (tests, tools). Null is a programmer error.
    explicit RenderSystem(std::unique_ptr<Renderer> renderer);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    Renderer& renderer() { return *renderer_; }
    const Renderer& renderer() const { return *renderer_; }
    /// True while drawing through a window's GL context.
    bool hasWindow() const { return window_ != nullptr; }
    /// Switches to a GlRenderer on `window`; false (logged, the old renderer kept) when it
    /// cannot be made. Mesh handles created in code through the old renderer become stale.
    bool useWindow(Window& window);
    /// Increments whenever the renderer is replaced (handles from an older one are stale).
    uint32_t rendererGeneration() const { return rendererGeneration_; }

    /// Light, ambient, shadows and clear colour used when the scene has no LightSettings and
    /// no camera; the frame's camera comes from the main CameraComponent.
    RenderSettings& baseSettings() { return baseSettings_; }

    void afterFrame(float dt) override;
    /// Off: afterFrame builds and draws nothing, for a headless run that never shows a frame
    /// (renderFrame() still builds one when called). On by default.
    void setDrawsEveryFrame(bool on) { drawsEveryFrame_ = on; }
    bool drawsEveryFrame() const { return drawsEveryFrame_; }
    /// Builds and draws one frame now (afterFrame calls this).
    void renderFrame();
    /// Swaps the window's buffers (no-op headless). Call after World::tick.
    void present();
    /// Writes the frame last drawn as PNG (call between World::tick and present()). False,
    /// logged, before the first frame or headless.
    bool screenshot(const std::string& path);

    /// What the renderer was given in the last frame.
    const RenderStats& lastFrameStats() const { return renderer_->lastFrameStats(); }
    /// Meshes, line strips, particles, UI quads and text runs drawn in the last frame.
    uint32_t itemsDrawnLastFrame() const;
    /// The list of the last frame (for tests and debug views); valid until the next frame.
    const RenderList& lastFrameList() const { return list_; }

    /// Extra draw items each frame. The contributor must be removed before it is destroyed;
    /// adding one twice is ignored. Safe to call from inside contribute() (takes effect next frame).
    void addContributor(RenderContributor& contributor);
    void removeContributor(RenderContributor& contributor);
    size_t contributorCount() const;

    /// The enabled camera on an active object tagged "MainCamera", else the first enabled one.
    CameraComponent* mainCamera() const;
    const std::vector<CameraComponent*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }

    /// The mesh to draw for a procedural capsule whose proportions differ from the built-in one
    /// (made once per radius/height pair and kept until the renderer changes).
    MeshHandle capsuleMesh(float radius, float height);

    // Registration, by the components themselves while they are enabled on an active object.
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(LineRenderer& renderer);
    void remove(LineRenderer& renderer);
    void add(CameraComponent& camera);
    void remove(CameraComponent& camera);
    void add(LightSettings& light);
    void remove(LightSettings& light);

private:
    void replaceRenderer(std::unique_ptr<Renderer> renderer, Window* window);

    std::unique_ptr<Renderer> renderer_;
    Window* window_ = nullptr;  // not owned; outlives the system
    uint32_t rendererGeneration_ = 1;
    bool drawsEveryFrame_ = true;
    RenderSettings baseSettings_;
    RenderList list_;
    std::vector<glm::vec3> lineScratch_;  // local-space lines moved to world space

    // Raw pointers are safe here: each component is listed exactly while it is enabled on an
    // active object, and leaves in onDisable, which the world always runs before destruction.
    std::vector<MeshRenderer*> meshes_;
    std::vector<LineRenderer*> lines_;
    std::vector<CameraComponent*> cameras_;
    std::vector<LightSettings*> lights_;

    struct ContributorSlot {
        RenderContributor* contributor;
        bool removed;
    };
    std::vector<ContributorSlot> contributors_;  // removal during dispatch only marks
    bool dispatching_ = false;

    struct CapsuleMesh {
        float radius, height;
        MeshHandle mesh;
    };
    static constexpr size_t kMaxCapsuleMeshes = 32;
    std::vector<CapsuleMesh> capsules_;  // oldest first
};

}  // namespace engine::render

/*
 * Turns the registered components into one RenderList per frame and hands it to whichever renderer
 * is in use. renderFrame() starts from the base settings, lets a light and the main camera
 * override them, adds meshes and then lines, gives contributors their turn, and only then draws.
 * Components and contributors are held as plain pointers, so each must be removed before it is
 * destroyed. Mesh handles belong to the renderer that made them, which is why swapping renderers
 * also empties the capsule cache.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LightSettings.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderContributor.h"
#include "engine/render/Window.h"

#include <algorithm>
#include <cassert>

namespace engine::render {

namespace {
// Adding an item twice keeps its first place and does not draw it twice.
template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
    // Order is kept (not swap-and-pop): draw order stays the enable order, frame after frame.
    auto it = std::find(list.begin(), list.end(), &item);
    // Removing an item that was never added does nothing.
    if (it != list.end()) list.erase(it);
}
}  // namespace

RenderSystem::RenderSystem(glm::ivec2 headlessScreenSize)
    : renderer_(std::make_unique<NullRenderer>(headlessScreenSize)) {}

RenderSystem::RenderSystem(Window& window) {
    if (std::unique_ptr<GlRenderer> gl = GlRenderer::create(window)) {
        renderer_ = std::move(gl);
        window_ = &window;
        return;
    }
    // window_ is set only on the GL path, so present() does not swap this window's buffers after
    // the fallback.
    log::warning("RenderSystem: drawing headless; the window's context cannot run the GL renderer");
    renderer_ = std::make_unique<NullRenderer>(window.drawableSize());
}

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {
    assert(renderer_ && "RenderSystem needs a renderer");
    // Where asserts are compiled out, a null renderer becomes a headless one of the default
    // 1280x720, so renderer_ is never null afterwards.
    if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::useWindow(Window& window) {
    std::unique_ptr<GlRenderer> gl = GlRenderer::create(window);
    // The current renderer, its handles and the capsule cache stay untouched when GL cannot start.
    if (!gl) return false;
    replaceRenderer(std::move(gl), &window);
    return true;
}

void RenderSystem::replaceRenderer(std::unique_ptr<Renderer> renderer, Window* window) {
    capsules_.clear();  // their handles belong to the old renderer
    renderer_ = std::move(renderer);
    window_ = window;
    // Lets a holder of mesh or texture handles notice that they came from an earlier renderer.
    ++rendererGeneration_;
}

void RenderSystem::afterFrame(float) {
    if (drawsEveryFrame_) renderFrame();
}

void RenderSystem::renderFrame() {
    list_.clear();
    // Assigning the whole struct drops whatever the previous frame's light and camera changed.
    list_.settings = baseSettings_;
    // Only the light registered first takes effect; the others wait until it is removed.
    if (!lights_.empty()) lights_.front()->applyTo(list_.settings);
    Camera& frameCamera = list_.settings.camera;
    if (CameraComponent* camera = mainCamera()) {
        frameCamera = camera->renderCamera();
        list_.settings.clearColor = camera->clearColor;
    } else {
        // Without any camera component the base settings' camera is used, fitted to the renderer's
        // screen.
        frameCamera.setScreenSize(renderer_->screenSize());
    }

    for (MeshRenderer* mesh : meshes_) {
        glm::mat4 meshToObject(1.0f);
        const MeshHandle handle = mesh->resolveMesh(*this, meshToObject);
        if (handle.isNull()) continue;
        // The matrix on the right applies first: the shape is scaled to its sizes, then placed by
        // the object's transform. The list keeps a pointer to the component's material, so the
        // component must outlive the render() call below.
        list_.addMesh(handle, mesh->transform().localToWorldMatrix() * meshToObject, &mesh->material, mesh->castShadow);
    }
    for (LineRenderer* line : lines_) {
        if (line->points.size() < 2) continue;
        if (line->useWorldSpace) {
            list_.addLineStrip(line->points, line->width, line->color);
            continue;
        }
        const glm::mat4 toWorld = line->transform().localToWorldMatrix();
        lineScratch_.clear();
        // The w of 1 makes the object's translation count as well as its rotation and scale.
        for (const glm::vec3& p : line->points) lineScratch_.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
        list_.addLineStrip(lineScratch_, line->width, line->color);
    }

    dispatching_ = true;
    const size_t count = contributors_.size();  // those added during the dispatch start next frame
    // Walks by index because contribute() may add contributors, and a growing vector would
    // invalidate iterators. The flag is read at each turn, so one removed earlier in the same
    // dispatch is not called.
    for (size_t i = 0; i < count; ++i)
        if (!contributors_[i].removed) contributors_[i].contributor->contribute(list_, frameCamera);
    dispatching_ = false;
    std::erase_if(contributors_, [](const ContributorSlot& s) { return s.removed; });

    renderer_->render(list_);
}

void RenderSystem::present() {
    if (window_) window_->swapBuffers();
}

bool RenderSystem::screenshot(const std::string& path) { return renderer_->screenshot(path); }

// Blob shadows are left out. NullRenderer counts culled meshes in `meshes`, so 3 meshes with 1
// culled plus 2 UI quads give 5.
uint32_t RenderSystem::itemsDrawnLastFrame() const {
    const RenderStats& s = renderer_->lastFrameStats();
    return s.meshes + s.lineStrips + s.particles + s.uiQuads + s.textRuns;
}

void RenderSystem::addContributor(RenderContributor& contributor) {
    for (ContributorSlot& slot : contributors_)
        if (slot.contributor == &contributor) {
            // The contributor keeps its old place in the order, and still runs this frame if its
            // turn has not come yet.
            slot.removed = false;  // removed and added again within one dispatch
            return;
        }
    contributors_.push_back({&contributor, false});
}

void RenderSystem::removeContributor(RenderContributor& contributor) {
    for (ContributorSlot& slot : contributors_)
        if (slot.contributor == &contributor) slot.removed = true;
    // Erasing during a dispatch would shift later slots under the loop's index and skip one, so
    // the slot is only marked and renderFrame() erases it after the loop.
    if (!dispatching_) std::erase_if(contributors_, [](const ContributorSlot& s) { return s.removed; });
}

size_t RenderSystem::contributorCount() const {
    return static_cast<size_t>(std::count_if(contributors_.begin(), contributors_.end(),
                                             [](const ContributorSlot& s) { return !s.removed; }));
}

// The first registered camera with the main-camera tag wins; with no tagged one, the first
// registered camera is used, and with none at all the result is null.
CameraComponent* RenderSystem::mainCamera() const {
    for (CameraComponent* camera : cameras_)
        if (camera->sceneObject().compareTag(CameraComponent::kMainCameraTag)) return camera;
    return cameras_.empty() ? nullptr : cameras_.front();
}

MeshHandle RenderSystem::capsuleMesh(float radius, float height) {
    // Sizes must match exactly, so a radius of 0.4 and one of 0.4001 get separate meshes. The
    // validity check passes over a cached mesh that has since been destroyed.
    for (const CapsuleMesh& c : capsules_)
        if (c.radius == radius && c.height == height && renderer_->isValid(c.mesh)) return c.mesh;
    if (capsules_.size() >= kMaxCapsuleMeshes) {
        // Bounded: sizes animated every frame would otherwise grow this without end.
        renderer_->destroyMesh(capsules_.front().mesh);
        // The front entry is the oldest made, not the least used. Its handle is dead from here on,
        // so ask for the mesh again each frame instead of keeping the handle.
        capsules_.erase(capsules_.begin());
    }
    const MeshHandle mesh = renderer_->createMesh(mesh::capsule(radius, height));
    // A failed creation is not cached, so the next call tries again.
    if (!mesh.isNull()) capsules_.push_back({radius, height, mesh});
    return mesh;
}

void RenderSystem::add(MeshRenderer& r) { addOnce(meshes_, r); }
void RenderSystem::remove(MeshRenderer& r) { removeFrom(meshes_, r); }
void RenderSystem::add(LineRenderer& r) { addOnce(lines_, r); }
void RenderSystem::remove(LineRenderer& r) { removeFrom(lines_, r); }
void RenderSystem::add(CameraComponent& c) { addOnce(cameras_, c); }
void RenderSystem::remove(CameraComponent& c) { removeFrom(cameras_, c); }
void RenderSystem::add(LightSettings& l) { addOnce(lights_, l); }
void RenderSystem::remove(LightSettings& l) { removeFrom(lights_, l); }

}  // namespace engine::render

#pragma once
// The world's particle effects: steps every enabled ParticleSystemComponent on an active object
// once a frame (scaled time, so effects stand still while the game is paused), with its root
// emitter at its object's current world pose, and hands their particles to the renderer as
// camera-facing quads.
//
// Reached with world.getOrAddSystem<ParticleComponentSystem>(); components add themselves in
// onEnable and leave in onDisable / onDestroy, so the list never holds a dead component.
// frame() and contribute() do not allocate once the lists have seen their largest frame.
//
// Drawing: while it has at least one component, the system is a contributor of the world's
// render::RenderSystem (added headless when the world has none, as the render components do),
// so the particles of frame N are in frame N's RenderList. It leaves the RenderSystem when its
// last component leaves, which the world does before it destroys any system.

#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderContributor.h"

namespace engine {

class ParticleSystemComponent;
namespace render {
class RenderSystem;
}  // namespace render

class ParticleComponentSystem final : public EngineSystem, public render::RenderContributor {
public:
    ParticleComponentSystem();
    ~ParticleComponentSystem() override;

    /// Moves every effect's emitter to its object's world pose, then steps it by `dt`.
    void frame(float dt, float unscaledDt) override;

    /// Appends the camera-facing quads of every registered effect's particles (children
    /// included) to `list`. The camera is not used: the renderer orders and faces the quads.
    void contribute(render::RenderList& list, const render::Camera& camera) override;

    std::size_t componentCount() const { return components_.size(); }
    /// Registered effects that are playing or hold live particles.
    std::size_t aliveCount() const;

    // Registration, called by ParticleSystemComponent only.
    void add(ParticleSystemComponent& component);
    void remove(ParticleSystemComponent& component);

private:
    // Unordered; each component knows its index (slot_), so removal is O(1).
    std::vector<ParticleSystemComponent*> components_;
    std::size_t capacity_ = 0;  // the particles all of them can hold at once (fixed per effect)
    render::RenderSystem* renderer_ = nullptr;  // set while contributing (components_ not empty)
};

}  // namespace engine

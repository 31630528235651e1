#pragma once
// The world's particle effects: steps every enabled ParticleSystemComponent on an active object
// once a frame (scaled time, so effects stand still while the game is paused), with its root
// emitter at its object's current world pose, and turns their particles into render quads.
//
// Reached with world.getOrAddSystem<ParticleComponentSystem>(); components add themselves in
// onEnable and leave in onDisable / onDestroy, so the list never holds a dead component.
// frame() and contribute() do not allocate once the lists have seen their largest frame.
//
// Drawing: contribute(list, camera) has the render seam's signature; the app calls it (or
// registers this system as a contributor with its RenderSystem) once per rendered frame.

#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class ParticleSystemComponent;
namespace render {
class Camera;
class RenderList;
}  // namespace render

class ParticleComponentSystem final : public EngineSystem {
public:
    ParticleComponentSystem();

    /// Moves every effect's emitter to its object's world pose, then steps it by `dt`.
    void frame(float dt, float unscaledDt) override;

    /// Appends the camera-facing quads of every registered effect's particles (children
    /// included) to `list`. The camera is not used: the renderer orders and faces the quads.
    void contribute(render::RenderList& list, const render::Camera& camera);

    std::size_t componentCount() const { return components_.size(); }
    /// Registered effects that are playing or hold live particles.
    std::size_t aliveCount() const;

    // Registration, called by ParticleSystemComponent only.
    void add(ParticleSystemComponent& component);
    void remove(ParticleSystemComponent& component);

private:
    // Unordered; each component knows its index (slot_), so removal is O(1).
    std::vector<ParticleSystemComponent*> components_;
};

}  // namespace engine

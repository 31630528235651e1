#pragma once
// Turns live particles into the renderer's camera-facing quads.

namespace engine {
class ParticleSystem;
namespace render {
class RenderList;
}

/// Appends one round, camera-facing ParticleQuad per live particle of `system` (and, with
/// `withChildren`, of its child systems) at its world position, size and colour. Particles of a
/// local-space system are carried by the emitter's current pose. Returns how many were added.
int appendParticleQuads(const ParticleSystem& system, render::RenderList& list, bool withChildren = true);

}  // namespace engine

/*
 * Walks a particle system, and on request its child tree, and adds one render quad per particle to
 * the caller's list.
 */
#include "engine/particles/ParticleQuads.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderList.h"

namespace engine {

int appendParticleQuads(const ParticleSystem& system, render::RenderList& list, bool withChildren) {
    const bool local = system.settings().simulationSpace == SimulationSpace::Local;
    const glm::vec3 origin = system.position();
    const glm::quat rotation = system.rotation();
    int added = 0;
    for (const Particle& p : system.particles()) {
        render::ParticleQuad quad;
        // Local positions are rotated first, then offset: with no rotation and origin (10, 0, 0),
        // particle (1, 2, 0) lands at (11, 2, 0). World-space particles already hold their final
        // position.
        quad.position = local ? origin + rotation * p.position : p.position;
        quad.size = p.size;
        quad.color = p.colour;
        quad.cameraFacing = true;
        list.addParticle(quad);
        ++added;
    }
    if (withChildren) {
        for (std::size_t i = 0; i < system.childCount(); ++i) added += appendParticleQuads(*system.child(i), list, true);
    }
    return added;
}

}  // namespace engine

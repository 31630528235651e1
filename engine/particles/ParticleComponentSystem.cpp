#include "engine/particles/ParticleComponentSystem.h"

#include <cassert>

#include "engine/core/World.h"
#include "engine/particles/ParticleQuads.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ParticleComponentSystem::ParticleComponentSystem() { components_.reserve(64); }

// The world tears every component down before its systems, so the last remove() has already
// left the RenderSystem; nothing to undo here (the RenderSystem may be gone by now).
ParticleComponentSystem::~ParticleComponentSystem() { assert(!renderer_ && "effects outlived their world's teardown"); }

void ParticleComponentSystem::frame(float dt, float /*unscaledDt*/) {
    // Stepping runs no callbacks, so the list cannot change while it is walked.
    for (ParticleSystemComponent* c : components_) {
        c->followObject();
        c->system_->update(dt);
    }
}

void ParticleComponentSystem::contribute(render::RenderList& list, const render::Camera& /*camera*/) {
    // Every effect's particle storage is fixed, so the list never needs more than their sum: it
    // grows in a frame that adds an effect, not in one where live effects happen to peak.
    list.reserveParticles(list.particles().size() + capacity_);
    for (const ParticleSystemComponent* c : components_) appendParticleQuads(*c->system_, list, true);
}

std::size_t ParticleComponentSystem::aliveCount() const {
    std::size_t alive = 0;
    for (const ParticleSystemComponent* c : components_) alive += c->system_->isAlive(true) ? 1 : 0;
    return alive;
}

void ParticleComponentSystem::add(ParticleSystemComponent& component) {
    assert(component.system_ && "an effect joins the system only once its tree exists");
    if (component.slot_ >= 0) return;
    component.slot_ = static_cast<int>(components_.size());
    components_.push_back(&component);
    capacity_ += component.system_->capacity();
    if (!renderer_) {
        renderer_ = &component.world().getOrAddSystem<render::RenderSystem>();
        renderer_->addContributor(*this);
    }
}

void ParticleComponentSystem::remove(ParticleSystemComponent& component) {
    const int slot = component.slot_;
    if (slot < 0) return;
    assert(static_cast<std::size_t>(slot) < components_.size() && components_[static_cast<std::size_t>(slot)] == &component);
    ParticleSystemComponent* last = components_.back();
    components_[static_cast<std::size_t>(slot)] = last;
    last->slot_ = slot;
    components_.pop_back();
    capacity_ -= component.system_->capacity();
    component.slot_ = -1;
    if (components_.empty() && renderer_) {
        renderer_->removeContributor(*this);
        renderer_ = nullptr;
    }
}

}  // namespace engine

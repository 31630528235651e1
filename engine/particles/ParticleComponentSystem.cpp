#include "engine/particles/ParticleComponentSystem.h"

#include <cassert>

#include "engine/particles/ParticleQuads.h"
#include "engine/particles/ParticleSystemComponent.h"

namespace engine {

ParticleComponentSystem::ParticleComponentSystem() { components_.reserve(64); }

void ParticleComponentSystem::frame(float dt, float /*unscaledDt*/) {
    // Stepping runs no callbacks, so the list cannot change while it is walked.
    for (ParticleSystemComponent* c : components_) {
        c->followObject();
        c->system_->update(dt);
    }
}

void ParticleComponentSystem::contribute(render::RenderList& list, const render::Camera& /*camera*/) {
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
}

void ParticleComponentSystem::remove(ParticleSystemComponent& component) {
    const int slot = component.slot_;
    if (slot < 0) return;
    assert(static_cast<std::size_t>(slot) < components_.size() && components_[static_cast<std::size_t>(slot)] == &component);
    ParticleSystemComponent* last = components_.back();
    components_[static_cast<std::size_t>(slot)] = last;
    last->slot_ = slot;
    components_.pop_back();
    component.slot_ = -1;
}

}  // namespace engine

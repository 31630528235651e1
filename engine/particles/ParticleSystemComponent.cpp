#include "engine/particles/ParticleSystemComponent.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleComponentSystem.h"
#include "engine/particles/ParticleSettingsLoader.h"

namespace engine {
namespace {

// Calls `visit` on the running effects of the descendants of `root` (depth first, sibling order)
// until it returns false; returns false when stopped early. Effects of inactive objects and
// disabled effects are skipped: they are stopped and empty.
template <class Visit>
bool forEachDescendantEffect(const Transform& root, Visit& visit) {
    for (const Transform* child : root.children()) {
        const SceneObject& object = child->sceneObject();
        if (!object.activeInHierarchy()) continue;
        for (const auto& c : object.components()) {
            auto* effect = dynamic_cast<ParticleSystemComponent*>(c.get());
            if (effect && effect->isActiveAndEnabled() && effect->particleSystem() && !visit(*effect)) return false;
        }
        if (!forEachDescendantEffect(*child, visit)) return false;
    }
    return true;
}

}  // namespace

ParticleSystemComponent::ParticleSystemComponent() = default;

ParticleSystemComponent::ParticleSystemComponent(ParticleSystemSettings settings, bool playOnEnable)
    : settings_(std::move(settings)), playOnEnable_(playOnEnable) {}

ParticleSystemComponent::~ParticleSystemComponent() = default;

void ParticleSystemComponent::ensureSystem() {
    if (system_) return;
    // The world's generator, mapped to [0, 1) with 24 bits so every value is exact in a float.
    Random* random = &world().random();  // the world owns this component and outlives it
    system_ = std::make_unique<ParticleSystem>(
        settings_, [random] { return static_cast<float>(random->nextU32() >> 8) * (1.0f / 16777216.0f); });
}

void ParticleSystemComponent::onCreate() { ensureSystem(); }

void ParticleSystemComponent::onEnable() {
    ensureSystem();
    world().getOrAddSystem<ParticleComponentSystem>().add(*this);
    followObject();
    // The settings tree only: descendants' effects follow their own playOnEnable.
    if (playOnEnable_) system_->play(true);
}

void ParticleSystemComponent::onDisable() {
    if (system_) system_->stop(true, StopBehaviour::StopEmittingAndClear);
    if (auto* particles = world().system<ParticleComponentSystem>()) particles->remove(*this);
}

void ParticleSystemComponent::onDestroy() {
    if (auto* particles = world().system<ParticleComponentSystem>()) particles->remove(*this);
    system_.reset();
}

void ParticleSystemComponent::followObject() {
    if (!system_) return;
    const Transform& t = transform();
    system_->setTransform(t.position(), t.rotation());
}

bool ParticleSystemComponent::canRun(const char* operation) const {
    if (isDestroyRequested() || sceneObject().isDestroyRequested()) return false;  // going away this frame
    if (isActiveAndEnabled() && system_ && slot_ >= 0) return true;
    log::warning("ParticleSystemComponent on " + sceneObject().path() + ": " + operation +
                 " while disabled or inactive; ignored");
    return false;
}

// The descendants' effects are reached here, not by their own withChildren walk, so each is
// visited once however deep the hierarchy.
void ParticleSystemComponent::play(bool withChildren) {
    if (!canRun("Play")) return;
    followObject();
    system_->play(withChildren);
    if (!withChildren) return;
    auto visit = [](ParticleSystemComponent& e) {
        e.followObject();
        e.system_->play(true);
        return true;
    };
    forEachDescendantEffect(transform(), visit);
}

void ParticleSystemComponent::pause(bool withChildren) {
    if (!canRun("Pause")) return;
    system_->pause(withChildren);
    if (!withChildren) return;
    auto visit = [](ParticleSystemComponent& e) {
        e.system_->pause(true);
        return true;
    };
    forEachDescendantEffect(transform(), visit);
}

void ParticleSystemComponent::stop(bool withChildren, StopBehaviour behaviour) {
    if (!canRun("Stop")) return;
    system_->stop(withChildren, behaviour);
    if (!withChildren) return;
    auto visit = [behaviour](ParticleSystemComponent& e) {
        e.system_->stop(true, behaviour);
        return true;
    };
    forEachDescendantEffect(transform(), visit);
}

void ParticleSystemComponent::clear(bool withChildren) {
    if (!canRun("Clear")) return;
    system_->clear(withChildren);
    if (!withChildren) return;
    auto visit = [](ParticleSystemComponent& e) {
        e.system_->clear(true);
        return true;
    };
    forEachDescendantEffect(transform(), visit);
}

void ParticleSystemComponent::simulate(float seconds, bool withChildren, bool restart) {
    if (!canRun("Simulate")) return;
    followObject();
    system_->simulate(seconds, withChildren, restart);
    if (!withChildren) return;
    auto visit = [seconds, restart](ParticleSystemComponent& e) {
        e.followObject();
        e.system_->simulate(seconds, true, restart);
        return true;
    };
    forEachDescendantEffect(transform(), visit);
}

bool ParticleSystemComponent::isAlive(bool withChildren) const {
    if (!system_) return false;
    if (system_->isAlive(withChildren)) return true;
    if (!withChildren) return false;
    bool alive = false;
    auto visit = [&alive](ParticleSystemComponent& e) {
        alive = e.system_->isAlive(true);
        return !alive;
    };
    forEachDescendantEffect(transform(), visit);
    return alive;
}

bool ParticleSystemComponent::isPlaying() const { return system_ && system_->isPlaying(); }

void ParticleSystemComponent::setSettings(ParticleSystemSettings settings) {
    settings_ = std::move(settings);
    if (!system_) return;  // built from the new settings at creation
    const bool wasPlaying = system_->isPlaying();
    // The system counts what each effect it draws can hold: it forgets the old tree, learns the new.
    auto* particles = slot_ >= 0 ? world().system<ParticleComponentSystem>() : nullptr;
    if (particles) particles->remove(*this);
    system_.reset();
    ensureSystem();
    if (particles) particles->add(*this);
    followObject();
    if (wasPlaying && isActiveAndEnabled()) system_->play(true);
}

void registerParticleTypes(TypeRegistry& registry) {
    using C = ParticleSystemComponent;
    using K = HookArgumentKind;
    registry.component<C>("ParticleSystemComponent")
        .field("settings", &C::settings_)  // readField in ParticleSettingsLoader.h: inline or a path
        .field("playOnEnable", &C::playOnEnable_)
        .methodFn("Play", K::None, [](C& c, const HookArgument&) { c.play(); })
        .methodFn("Pause", K::None, [](C& c, const HookArgument&) { c.pause(); })
        .methodFn("Stop", K::None, [](C& c, const HookArgument&) { c.stop(); })
        .methodFn("StopAndClear", K::None,
                  [](C& c, const HookArgument&) { c.stop(true, C::StopBehaviour::StopEmittingAndClear); })
        .methodFn("Clear", K::None, [](C& c, const HookArgument&) { c.clear(); })
        .methodFn("Simulate", K::Float,
                  [](C& c, const HookArgument& a) { c.simulate(detail::argumentAs<float>(a)); });
}

}  // namespace engine

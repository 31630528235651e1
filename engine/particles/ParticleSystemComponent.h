#pragma once
// A particle effect on a scene object. The component owns a ParticleSystem tree built from its
// settings; the world's ParticleComponentSystem steps it every frame (scaled time) with the root
// emitter at the object's world position and rotation (the object's scale is not applied), and
// draws its particles.
//
// Data ("type": "ParticleSystemComponent"):
//   "settings":     a particle system object inline, or a content path ("effects/hit.json");
//                   the format is ParticleSettingsLoader.h's
//   "playOnEnable": true (default) plays each time the component becomes enabled and active
// Methods callable from data hooks: "Play", "Pause", "Stop" (emission ends, particles live
// out), "StopAndClear", "Clear", "Simulate" (float seconds, from the start); each with children.
//
// Lifecycle: the tree is built in onCreate; onEnable joins the world's ParticleComponentSystem
// (adding it when missing); onDisable stops and clears the effect and leaves it, so an inactive
// object shows nothing and plays again from the start once re-enabled.
//
// Randomness comes from the world's seeded generator (World::random()), so a run replays
// exactly from its seed, as long as the world's draws happen in the same order.
//
// withChildren reaches (1) the child systems of the settings tree and (2) the
// ParticleSystemComponents of the object's descendants that are active and enabled (each with
// its own settings children). Other ParticleSystemComponents on the same object are not
// reached, nor disabled or inactive ones (those are stopped and empty anyway). With
// withChildren false only this component's root system is affected.

#include <memory>

#include "engine/core/Component.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemSettings.h"

namespace engine {

class TypeRegistry;
class ParticleComponentSystem;

class ParticleSystemComponent : public Component {
public:
    using StopBehaviour = ParticleSystem::StopBehaviour;

    ParticleSystemComponent();
    explicit ParticleSystemComponent(ParticleSystemSettings settings, bool playOnEnable = true);
    ~ParticleSystemComponent() override;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Control (see the header comment for withChildren). On a disabled component or an inactive
    // object these log a warning and do nothing: it is not stepped, so a playing effect would
    // stand still.
    void play(bool withChildren = true);
    void pause(bool withChildren = true);
    void stop(bool withChildren = true, StopBehaviour behaviour = StopBehaviour::StopEmitting);
    void clear(bool withChildren = true);
    /// Fast-forwards by `seconds` (>= 0) and leaves the effect paused; see ParticleSystem::simulate.
    void simulate(float seconds, bool withChildren = true, bool restart = true);

    /// Playing or holding live particles (with children: any system reached).
    bool isAlive(bool withChildren = true) const;
    /// The root system is playing.
    bool isPlaying() const;

    const ParticleSystemSettings& settings() const { return settings_; }
    /// Replaces the settings and rebuilds the tree (allocates; not for every frame). A playing
    /// effect starts again with the new settings; live particles are dropped.
    void setSettings(ParticleSystemSettings settings);
    bool playOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool play) { playOnEnable_ = play; }

    /// The live tree (null before the component is created). Its pose is overwritten each frame.
    ParticleSystem* particleSystem() { return system_.get(); }
    const ParticleSystem* particleSystem() const { return system_.get(); }

private:
    friend class ParticleComponentSystem;
    friend void registerParticleTypes(TypeRegistry& registry);

    /// Builds the tree when it does not exist yet.
    void ensureSystem();
    /// Puts the root emitter at the object's world pose.
    void followObject();
    /// The world steps this component (enabled on an active object) and its live tree exists.
    bool canRun(const char* operation) const;

    ParticleSystemSettings settings_;
    bool playOnEnable_ = true;
    std::unique_ptr<ParticleSystem> system_;
    int slot_ = -1;  // index in the ParticleComponentSystem's list while registered
};

/// Registers ParticleSystemComponent with its fields and data methods.
void registerParticleTypes(TypeRegistry& registry);

}  // namespace engine

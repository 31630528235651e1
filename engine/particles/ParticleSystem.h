#pragma once
// CPU particle simulation, independent of the scene graph: the owner sets the emitter's world
// pose, calls update() every frame and hands particles() to the renderer.
//
// A system owns its child systems (built from ParticleSystemSettings::children). Children share
// the parent's random source and clock: update() steps the whole tree. play / pause / stop /
// clear / simulate reach the children when `withChildren` is true.
//
// States: Stopped (not emitting; live particles keep moving until they die), Playing (emitting
// once the start delay has passed, until stop() or the end of a non-looping cycle), Paused
// (nothing moves). A non-looping system returns to Stopped by itself once its cycle has ended
// and its last particle died.
//
// Storage is fixed at construction (maxParticles): update() never allocates. Particle order is
// not stable: a dying particle is replaced by the last one.
//
// Motion is integrated exactly for constant gravity, and a particle emitted part-way through a
// step is advanced by the rest of that step, so results do not depend on how time is split
// into steps (beyond float rounding and the order of random draws).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/particles/ParticleSystemSettings.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};  ///< metres, in the system's simulation space
    glm::vec3 velocity{0.0f};  ///< metres per second, same space
    float startSize = 1.0f;    ///< metres
    float size = 1.0f;         ///< metres, start size times the size-over-lifetime curve
    glm::vec4 startColour{1.0f};
    glm::vec4 colour{1.0f};    ///< start colour times the colour-over-lifetime gradient
    float age = 0.0f;          ///< seconds since emission, [0, lifetime)
    float lifetime = 1.0f;     ///< seconds
};

/// Returns uniform draws in [0, 1). One source drives a whole tree of systems, so a tree
/// replays exactly from the same seed. A source that holds its state by value is fine: the
/// tree keeps one shared copy.
using ParticleRandom = std::function<float()>;

/// The default source: a small permuted congruential generator.
ParticleRandom makeSeededParticleRandom(std::uint64_t seed);

class ParticleSystem {
public:
    enum class StopBehaviour { StopEmitting, StopEmittingAndClear };

    explicit ParticleSystem(const ParticleSystemSettings& settings, std::uint64_t seed = 1);
    ParticleSystem(const ParticleSystemSettings& settings, ParticleRandom random);
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    /// From Stopped: starts a new cycle (start delay, bursts and prewarm again; live particles
    /// stay). From Paused: resumes where it was. Playing: no change.
    void play(bool withChildren = true);
    void pause(bool withChildren = true);
    void stop(bool withChildren = true, StopBehaviour behaviour = StopBehaviour::StopEmitting);
    /// Removes every live particle at once; the play state is unchanged.
    void clear(bool withChildren = true);
    /// Fast-forwards by `seconds` (>= 0) as if playing, then leaves the system Paused (play()
    /// continues from there). With `restart`, first clears and rewinds to the start of a cycle;
    /// so simulate(0, true, true) resets an effect to its first moment.
    void simulate(float seconds, bool withChildren = true, bool restart = true);

    /// Steps this system and its children by `dt` seconds (>= 0; scaled game time).
    void update(float dt);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    /// Playing, past the start delay and inside the cycle (a looping cycle never ends).
    bool isEmitting() const;
    /// Playing or holding live particles (with children: any of the tree).
    bool isAlive(bool withChildren = true) const;

    int particleCount() const { return count_; }
    std::span<const Particle> particles() const { return {particles_.data(), static_cast<std::size_t>(count_)}; }
    /// The most particles this system and its children can hold at once (fixed at construction).
    std::size_t capacity() const;
    /// Seconds into the current cycle, [0, duration].
    float time() const { return time_; }

    /// The settings in use; its `children` list is empty: the live children are child(i).
    const ParticleSystemSettings& settings() const { return settings_; }
    const std::string& name() const { return settings_.name; }
    // The main settings an effect may change between plays. They take effect from the next
    // emission; a shorter duration also ends a non-looping cycle that is already past it.
    void setDuration(float seconds);
    void setLooping(bool looping);
    void setStartLifetime(FloatRange seconds);

    /// World pose of the emitter; children follow with their local offset.
    void setTransform(const glm::vec3& position, const glm::quat& rotation);
    const glm::vec3& position() const { return position_; }
    const glm::quat& rotation() const { return rotation_; }
    /// World gravity in metres per second squared (default 0, -9.81, 0), for the whole tree.
    void setGravity(const glm::vec3& gravity);

    std::size_t childCount() const { return children_.size(); }
    /// The i-th child, or null (with an error line) when i >= childCount().
    ParticleSystem* child(std::size_t i);
    const ParticleSystem* child(std::size_t i) const;
    /// Adds a child built from `settings` (and its own children), sharing this tree's random
    /// source. Allocates; not for the frame loop.
    ParticleSystem& addChild(const ParticleSystemSettings& settings);

private:
    enum class State { Stopped, Playing, Paused };

    ParticleSystem(const ParticleSystemSettings& settings, std::shared_ptr<ParticleRandom> random, int);
    void sanitize();
    void buildChildren();
    void restartCycle();
    void step(float dt);
    void emitOver(float from, float to, float stepLeft);
    void emitOne(float age);
    void refreshAppearance(Particle& p) const;
    void placeChildren();
    float draw();

    ParticleSystemSettings settings_;
    std::shared_ptr<ParticleRandom> random_;
    std::vector<Particle> particles_;  // sized to maxParticles once; the first count_ are live
    int count_ = 0;

    State state_ = State::Stopped;
    float time_ = 0.0f;       // seconds into the cycle
    float delayLeft_ = 0.0f;  // seconds of start delay still to wait
    float emitCarry_ = 0.0f;  // fractional particle owed by the emission rate, [0, 1)
    bool cycleEnded_ = false;          // a non-looping cycle reached its duration
    bool pausedWhileStopped_ = false;  // play() from this pause starts a new cycle

    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};

    std::vector<std::unique_ptr<ParticleSystem>> children_;
};

}  // namespace engine

#pragma once
// What a particle system emits and how its particles evolve. Plain data with defaults; loaded
// from JSON by loadParticleSystemSettings (ParticleSettingsLoader.h), or filled in code.
// Angles are degrees here at the data boundary only where noted; everything else is SI.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// A value drawn uniformly from [min, max] per particle; min == max is a constant.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    static FloatRange constant(float v) { return {v, v}; }
    static FloatRange between(float a, float b) { return {a, b}; }
    /// `u` in [0, 1).
    float at(float u) const { return min + (max - min) * u; }
    bool operator==(const FloatRange&) const = default;
};

/// Piecewise-linear curve over a particle's normalised age [0, 1]. Held in place (no heap) so
/// settings copy cheaply. Keys ascend in time; before the first and after the last key the
/// curve holds that key's value. Empty: 1 everywhere (no change).
struct LifetimeCurve {
    static constexpr int kMaxKeys = 8;
    struct Key {
        float time = 0.0f;  ///< normalised age, [0, 1]
        float value = 1.0f;
    };
    std::array<Key, kMaxKeys> keys{};
    int count = 0;

    bool add(float time, float value);  ///< false when full
    float evaluate(float t) const;
};

/// Colour keys over a particle's normalised age, blended linearly per channel (RGBA).
/// Empty: opaque white everywhere (no change).
struct LifetimeGradient {
    static constexpr int kMaxKeys = 8;
    struct Key {
        float time = 0.0f;  ///< normalised age, [0, 1]
        glm::vec4 colour{1.0f};
    };
    std::array<Key, kMaxKeys> keys{};
    int count = 0;

    bool add(float time, const glm::vec4& colour);  ///< false when full
    glm::vec4 evaluate(float t) const;
};

enum class EmitterShapeType : std::uint8_t {
    Point,   ///< from the origin, in random directions
    Sphere,  ///< from inside a ball, outwards from its centre
    Cone,    ///< from a disc in the local XY plane, along local +Z, spread by the cone angle
    Box,     ///< from inside a box centred on the origin, along local +Z
};

struct EmitterShape {
    EmitterShapeType type = EmitterShapeType::Cone;
    float radius = 1.0f;         ///< metres, >= 0: the ball's radius or the cone's base disc
    float angle = 0.436332f;     ///< radians, [0, pi/2): the cone's half-angle (25 degrees)
    glm::vec3 boxSize{1.0f};     ///< metres, full extents along local X, Y, Z, each >= 0
};

enum class SimulationSpace : std::uint8_t {
    Local,  ///< particles are stored relative to the emitter and move with it
    World,  ///< particles are stored in world space and stay where they were emitted
};

struct ParticleBurst {
    float time = 0.0f;  ///< seconds into each cycle, [0, duration)
    int count = 0;      ///< particles, >= 0
};

struct ParticleSystemSettings {
    std::string name;  ///< for log lines; the loader fills it from the data or the file name

    float duration = 5.0f;    ///< seconds per cycle, > 0
    bool looping = true;
    bool prewarm = false;     ///< a looping system starts as if it had run one full cycle (no start delay)
    float startDelay = 0.0f;  ///< seconds between play and the first emission, >= 0

    FloatRange startLifetime = FloatRange::constant(5.0f);  ///< seconds, > 0
    FloatRange startSpeed = FloatRange::constant(5.0f);     ///< metres per second along the shape's direction
    FloatRange startSize = FloatRange::constant(1.0f);      ///< metres, >= 0
    glm::vec4 startColour{1.0f};                            ///< RGBA, each [0, 1]
    float gravityModifier = 0.0f;  ///< multiple of the world gravity applied to every particle

    int maxParticles = 1000;     ///< live particles at most, [0, kMaxParticlesLimit]; more are not emitted
    float emissionRate = 10.0f;  ///< particles per second while emitting, >= 0
    std::vector<ParticleBurst> bursts;

    EmitterShape shape;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    LifetimeCurve sizeOverLifetime;       ///< multiplies the start size
    LifetimeGradient colourOverLifetime;  ///< multiplies the start colour

    /// Pose of a child system relative to its parent's emitter; ignored on a root.
    glm::vec3 localPosition{0.0f};          ///< metres
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};

    std::vector<ParticleSystemSettings> children;

    /// Guard against damaged data reserving absurd storage.
    static constexpr int kMaxParticlesLimit = 100000;
    /// Levels of `children` below a top system; effects are built and played recursively.
    static constexpr int kMaxChildDepth = 16;
};

}  // namespace engine

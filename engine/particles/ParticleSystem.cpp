/*
 * Simulates a tree of particle emitters on the CPU: each system ages, moves, emits and removes its
 * own particles, then hands time on to its children. Control calls such as play() only change
 * state; update() and simulate() feed time into step(), which moves live particles first, then
 * passes the rest of the start delay and the cycle to emitOver(), which calls emitOne() for each
 * birth. Live particles fill the front of a pool whose size is set at construction. The whole tree
 * draws from one shared random source, so the order of draws is part of what a seed reproduces.
 * Pose and gravity are pushed down from parent to child.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

struct Pcg32 {
    std::uint64_t state;
    std::uint64_t inc;

    // The low bit of inc is forced to 1 because the generator needs an odd increment to reach its
    // full period. The seed is added between two steps so that it is already mixed into the state
    // before the first value is drawn.
    explicit Pcg32(std::uint64_t seed) : state(0), inc((seed << 1u) | 1u) {
        next();
        state += seed;
        next();
    }
    std::uint32_t next() {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ull + inc;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        // Rotates right by the top five bits of the old state. With rot 0 the mask turns a shift
        // by 32, which is undefined for a 32-bit value, into a shift by 0.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};

// Shortest text that reads back as the same float ("0.5", not "0.500000").
std::string shortest(float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
    // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
    return std::string(buffer, result.ptr);
}

// Maps two uniform draws to a uniformly spread direction: equal slices of z cover equal areas of a
// sphere. For u = 0.5 and v = 0.25, z is 0, r is 1 and phi a quarter turn, giving (0, 1, 0).
glm::vec3 unitVector(float u, float v) {
    const float z = 2.0f * u - 1.0f;
    const float phi = kTwoPi * v;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

ParticleRandom makeSeededParticleRandom(std::uint64_t seed) {
    // The generator lives inside the closure, so a copy of the function would replay the same
    // numbers separately. That is why the tree holds it through one shared_ptr.
    return [gen = Pcg32(seed)]() mutable {
        return static_cast<float>(gen.next() >> 8) * (1.0f / 16777216.0f);  // 24 bits: exact in float, < 1
    };
}

// ---- lifetime curves ----

bool LifetimeCurve::add(float time, float value) {
    // A full curve refuses the key and stays unchanged. Keys are stored in call order without
    // sorting, and evaluate() relies on ascending times.
    if (count >= kMaxKeys) return false;
    keys[static_cast<std::size_t>(count++)] = {time, value};
    return true;
}

// Holds the first and last values outside the keys and interpolates linearly between them. An
// empty curve gives 1, which leaves the start size unchanged. With keys (0, 1) and (1, 0), t =
// 0.25 gives 0.75.
float LifetimeCurve::evaluate(float t) const {
    if (count == 0) return 1.0f;
    if (t <= keys[0].time) return keys[0].value;
    for (int i = 0; i + 1 < count; ++i) {
        const Key& a = keys[static_cast<std::size_t>(i)];
        const Key& b = keys[static_cast<std::size_t>(i + 1)];
        // The strict comparison lets two keys share a time to make a jump: at exactly that time
        // the search moves on and the later key's value applies.
        if (t < b.time) {
            const float span = b.time - a.time;
            return span > 0.0f ? a.value + (b.value - a.value) * ((t - a.time) / span) : b.value;
        }
    }
    return keys[static_cast<std::size_t>(count - 1)].value;
}

bool LifetimeGradient::add(float time, const glm::vec4& colour) {
    if (count >= kMaxKeys) return false;
    keys[static_cast<std::size_t>(count++)] = {time, colour};
    return true;
}

// Works like LifetimeCurve::evaluate() on all four channels; an empty gradient gives opaque white,
// the neutral factor for the start colour.
glm::vec4 LifetimeGradient::evaluate(float t) const {
    if (count == 0) return glm::vec4(1.0f);
    if (t <= keys[0].time) return keys[0].colour;
    for (int i = 0; i + 1 < count; ++i) {
        const Key& a = keys[static_cast<std::size_t>(i)];
        const Key& b = keys[static_cast<std::size_t>(i + 1)];
        if (t < b.time) {
            const float span = b.time - a.time;
            return span > 0.0f ? a.colour + (b.colour - a.colour) * ((t - a.time) / span) : b.colour;
        }
    }
    return keys[static_cast<std::size_t>(count - 1)].colour;
}

// ---- construction ----

ParticleSystem::ParticleSystem(const ParticleSystemSettings& settings, std::uint64_t seed)
    : ParticleSystem(settings, std::make_shared<ParticleRandom>(makeSeededParticleRandom(seed)), 0) {}

// An empty function would throw when called, so it is replaced by the default source with seed 1.
ParticleSystem::ParticleSystem(const ParticleSystemSettings& settings, ParticleRandom random)
    : ParticleSystem(settings,
                     std::make_shared<ParticleRandom>(random ? std::move(random) : makeSeededParticleRandom(1)), 0) {}

ParticleSystem::ParticleSystem(const ParticleSystemSettings& settings, std::shared_ptr<ParticleRandom> random, int)
    : settings_(settings), random_(std::move(random)) {
    // Must come before the resize: a negative maxParticles would turn into a huge size.
    sanitize();
    particles_.resize(static_cast<std::size_t>(settings_.maxParticles));
    buildChildren();
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::sanitize() {
    ParticleSystemSettings& s = settings_;
    const auto warn = [&](const char* field, const char* rule, const std::string& fallback) {
        log::warning("Particle system '" + s.name + "': " + field + " must be " + rule + "; using " + fallback);
    };
    // The comparisons here are negated so that NaN, which fails every ordered comparison, is
    // replaced as well.
    if (!(s.duration > 0.0f) || !std::isfinite(s.duration)) {
        warn("duration", "> 0", "1");
        s.duration = 1.0f;
    }
    if (!(s.startDelay >= 0.0f) || !std::isfinite(s.startDelay)) {
        warn("startDelay", ">= 0", "0");
        s.startDelay = 0.0f;
    }
    // A bad range is replaced whole, not repaired: [0.5, 0.2] becomes a constant 1. A positive
    // minimum matters because refreshAppearance() divides by the lifetime.
    if (!(s.startLifetime.min > 0.0f) || !(s.startLifetime.max >= s.startLifetime.min) ||
        !std::isfinite(s.startLifetime.max)) {
        warn("startLifetime", "a range of seconds > 0", "1");
        s.startLifetime = FloatRange::constant(1.0f);
    }
    if (s.maxParticles < 0 || s.maxParticles > ParticleSystemSettings::kMaxParticlesLimit) {
        warn("maxParticles", "in 0..100000", "1000");
        s.maxParticles = 1000;
    }
    if (!(s.emissionRate >= 0.0f) || !std::isfinite(s.emissionRate)) {
        warn("emissionRate", ">= 0", "0");
        s.emissionRate = 0.0f;
    }
}

void ParticleSystem::buildChildren() {
    // The settings copy keeps no children of its own: the live tree is children_.
    std::vector<ParticleSystemSettings> childSettings = std::move(settings_.children);
    // A moved-from vector has an unspecified content, so clear() makes it definitely empty.
    settings_.children.clear();
    for (const ParticleSystemSettings& c : childSettings) {
        // Each child's constructor runs buildChildren() on its own settings, so this recurses
        // through the nested levels. The constructor is private, which rules out make_unique.
        children_.push_back(std::unique_ptr<ParticleSystem>(new ParticleSystem(c, random_, 0)));
        children_.back()->setGravity(gravity_);
    }
    placeChildren();
}

ParticleSystem& ParticleSystem::addChild(const ParticleSystemSettings& settings) {
    children_.push_back(std::unique_ptr<ParticleSystem>(new ParticleSystem(settings, random_, 0)));
    // The reference stays valid when children_ grows, because the vector moves the owning pointers
    // and not the systems. The new child is Stopped until play() or simulate() reaches it.
    ParticleSystem& c = *children_.back();
    c.setGravity(gravity_);
    placeChildren();
    return c;
}

ParticleSystem* ParticleSystem::child(std::size_t i) {
    return const_cast<ParticleSystem*>(std::as_const(*this).child(i));
}
const ParticleSystem* ParticleSystem::child(std::size_t i) const {
    if (i >= children_.size()) {
        log::error("Particle system '" + settings_.name + "': no child " + std::to_string(i) + " (it has " +
                   std::to_string(children_.size()) + ")");
        return nullptr;
    }
    return children_[i].get();
}

// ---- control ----

void ParticleSystem::restartCycle() {
    // Rewinds the clock and the fractional emission but leaves count_ alone, so particles from an
    // earlier cycle live on.
    time_ = 0.0f;
    delayLeft_ = settings_.startDelay;
    emitCarry_ = 0.0f;
    cycleEnded_ = false;
    state_ = State::Playing;
    pausedWhileStopped_ = false;
    if (settings_.looping && settings_.prewarm) {
        // As if a full cycle had already run: the delay is behind it.
        delayLeft_ = 0.0f;
        // Needs state_ to be Playing already, or step() would emit nothing. With duration 2, rate
        // 10 and lifetime 1, the early half of the births has expired and about ten particles
        // remain, with time_ back at 0.
        step(settings_.duration);
    }
}

void ParticleSystem::play(bool withChildren) {
    switch (state_) {
        case State::Playing: break;
        case State::Paused:
            // A pause made from Stopped has no cycle to resume, so it starts a new one.
            if (pausedWhileStopped_) {
                restartCycle();
            } else {
                state_ = State::Playing;
            }
            break;
        case State::Stopped: restartCycle(); break;
    }
    if (withChildren) {
        for (auto& c : children_) c->play(true);
    }
}

void ParticleSystem::pause(bool withChildren) {
    // A second pause must not touch the flag: state_ would then be Paused, the flag would turn
    // false, and play() would resume a cycle that never started.
    if (state_ != State::Paused) {
        pausedWhileStopped_ = state_ == State::Stopped;
        state_ = State::Paused;
    }
    if (withChildren) {
        for (auto& c : children_) c->pause(true);
    }
}

void ParticleSystem::stop(bool withChildren, StopBehaviour behaviour) {
    state_ = State::Stopped;
    pausedWhileStopped_ = false;
    // Without the clear, step() goes on moving the remaining particles while Stopped.
    if (behaviour == StopBehaviour::StopEmittingAndClear) count_ = 0;
    if (withChildren) {
        for (auto& c : children_) c->stop(true, behaviour);
    }
}

void ParticleSystem::clear(bool withChildren) {
    count_ = 0;
    if (withChildren) {
        for (auto& c : children_) c->clear(true);
    }
}

void ParticleSystem::simulate(float seconds, bool withChildren, bool restart) {
    if (!(seconds >= 0.0f)) seconds = 0.0f;
    if (restart) {
        // Clear before restarting, since a prewarm in restartCycle() fills the pool again.
        count_ = 0;
        restartCycle();
    } else if (state_ == State::Stopped || (state_ == State::Paused && pausedWhileStopped_)) {
        restartCycle();
    } else {
        state_ = State::Playing;
    }
    // Steps only this system; the children run their own simulate() below, and going through
    // update() would advance them twice.
    step(seconds);
    state_ = State::Paused;
    // Lets play() continue from the simulated moment instead of starting a new cycle.
    pausedWhileStopped_ = false;
    if (withChildren) {
        for (auto& c : children_) c->simulate(seconds, true, restart);
    }
}

void ParticleSystem::update(float dt) {
    // Parent before children, in list order: they share the random source, so another order would
    // hand the draws to different particles. A paused parent does not hold its children back.
    step(dt);
    for (auto& c : children_) c->update(dt);
}

bool ParticleSystem::isEmitting() const { return state_ == State::Playing && delayLeft_ <= 0.0f && !cycleEnded_; }

bool ParticleSystem::isAlive(bool withChildren) const {
    if (count_ > 0 || state_ == State::Playing) return true;
    // Paused in mid-cycle counts as alive even without particles, because play() can still emit
    // more.
    if (state_ == State::Paused && !pausedWhileStopped_ && !cycleEnded_) return true;
    if (withChildren) {
        for (const auto& c : children_) {
            if (c->isAlive(true)) return true;
        }
    }
    return false;
}

void ParticleSystem::setDuration(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        log::warning("Particle system '" + settings_.name + "': duration must be > 0; keeping " +
                     shortest(settings_.duration));
        return;
    }
    settings_.duration = seconds;
    // Keeps time_ within the new duration, which step() needs for a non-negative span. A looping
    // system at 2.5 s cut to 1 s continues at 0.5 s; a non-looping one ends its cycle.
    if (time_ >= seconds) {
        if (settings_.looping) {
            time_ = std::fmod(time_, seconds);
        } else {
            time_ = seconds;
            cycleEnded_ = true;
        }
    }
}

void ParticleSystem::setLooping(bool looping) { settings_.looping = looping; }

void ParticleSystem::setStartLifetime(FloatRange seconds) {
    if (!(seconds.min > 0.0f) || !(seconds.max >= seconds.min) || !std::isfinite(seconds.max)) {
        log::warning("Particle system '" + settings_.name + "': startLifetime must be a range of seconds > 0; unchanged");
        return;
    }
    // Live particles keep the lifetime they were born with, which each one stores.
    settings_.startLifetime = seconds;
}

// Particles simulated in world space stay where they are, while local ones follow the pose, being
// stored relative to it.
void ParticleSystem::setTransform(const glm::vec3& position, const glm::quat& rotation) {
    position_ = position;
    rotation_ = rotation;
    placeChildren();
}

void ParticleSystem::placeChildren() {
    for (auto& c : children_) {
        // The offset is turned by the parent's rotation before it is added: with the parent turned
        // 90 degrees about z, an offset of (1, 0, 0) lands at (0, 1, 0) from it. setTransform()
        // then places the grandchildren.
        c->setTransform(position_ + rotation_ * c->settings_.localPosition, rotation_ * c->settings_.localRotation);
    }
}

void ParticleSystem::setGravity(const glm::vec3& gravity) {
    // Stored unscaled, so each system can apply its own gravityModifier where gravity is used.
    gravity_ = gravity;
    for (auto& c : children_) c->setGravity(gravity);
}

// ---- simulation ----

float ParticleSystem::draw() {
    const float u = (*random_)();
    // A foreign source may stray; keep every use of u inside its documented range.
    if (!(u >= 0.0f)) return 0.0f;
    return u < 1.0f ? u : 0.99999994f;
}

void ParticleSystem::refreshAppearance(Particle& p) const {
    // Stays within [0, 1), since expired particles are removed before this call. Size and colour
    // are worked out from the start values each time, so the curves do not compound.
    const float t = p.age / p.lifetime;
    p.size = p.startSize * settings_.sizeOverLifetime.evaluate(t);
    p.colour = p.startColour * settings_.colourOverLifetime.evaluate(t);
}

void ParticleSystem::step(float dt) {
    if (state_ == State::Paused || !(dt > 0.0f)) return;

    const glm::vec3 worldGravity = gravity_ * settings_.gravityModifier;
    // Local particles live in the emitter's frame, so world gravity is turned into that frame to
    // keep pulling in the world direction.
    const glm::vec3 g =
        settings_.simulationSpace == SimulationSpace::World ? worldGravity : glm::inverse(rotation_) * worldGravity;
    const glm::vec3 halfGdt2 = 0.5f * g * dt * dt;
    const glm::vec3 gdt = g * dt;
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the gap from the end of the live range, so removal costs the same at any
            // count; for the last particle this is a self-assignment.
            p = particles_[static_cast<std::size_t>(--count_)];
            continue;  // the moved-in particle is aged at this index next
        }
        // Position uses the velocity from before this step, so it must be updated first. From rest
        // with g = -10, two steps of 0.5 s move -1.25 and -3.75, the same -5 as one step of 1 s.
        p.position += p.velocity * dt + halfGdt2;
        p.velocity += gdt;
        refreshAppearance(p);
        ++i;
    }

    if (state_ != State::Playing) return;

    float left = dt;
    if (delayLeft_ > 0.0f) {
        if (left <= delayLeft_) {
            delayLeft_ -= left;
            return;
        }
        // Only the time after the delay emits: a 0.2 s delay in a 0.5 s step leaves 0.3 s.
        left -= delayLeft_;
        delayLeft_ = 0.0f;
    }
    const float duration = settings_.duration;
    if (settings_.looping) {
        // Whole cycles whose particles would all be dead by the end of the step are skipped,
        // so a long simulate() costs at most a cycle plus a lifetime of emission.
        const float pointless = left - (duration - time_) - settings_.startLifetime.max - duration;
        // Only whole cycles are dropped, which keeps the position in the cycle. With duration 1,
        // longest lifetime 0.5, time_ 0 and 10 s left, 7.5 s are pointless, so 7 are skipped and 3
        // remain.
        if (pointless > 0.0f) left -= std::floor(pointless / duration) * duration;
    }
    while (left > 0.0f && !cycleEnded_) {
        // Cuts the step at the cycle end, so emitOver() never gets an interval that wraps around.
        const float span = std::min(left, duration - time_);
        emitOver(time_, time_ + span, left - span);
        time_ += span;
        left -= span;
        if (time_ >= duration) {
            if (settings_.looping) {
                time_ = 0.0f;
            } else {
                time_ = duration;
                cycleEnded_ = true;
            }
        }
    }
    // Waits for the last particle, so a finished effect stays Playing, and alive, until it has
    // faded out.
    if (cycleEnded_ && count_ == 0) state_ = State::Stopped;
}

// Emits what the cycle interval [from, to) owes; `stepLeft` is the part of the step after `to`.
void ParticleSystem::emitOver(float from, float to, float stepLeft) {
    const float rate = settings_.emissionRate;
    if (rate > 0.0f) {
        const float carry = emitCarry_;
        // Whole particles are emitted and the fraction is kept for the next interval. At rate 10
        // with carry 0.25, an interval from 0 to 0.2 owes 2.25: births at 0.075 and 0.175, and
        // 0.25 carried on.
        const float owed = carry + rate * (to - from);
        const int n = static_cast<int>(owed);
        for (int k = 1; k <= n; ++k) {
            const float bornAt = from + (static_cast<float>(k) - carry) / rate;
            // Rounding can put a birth just past the interval's end, so the age is held at 0 or
            // more.
            emitOne(std::max(0.0f, to - bornAt) + stepLeft);
        }
        emitCarry_ = owed - static_cast<float>(n);
    }
    for (const ParticleBurst& b : settings_.bursts) {
        // The half-open interval makes a burst on the border between two steps fire once, and one
        // at time 0 fire at the start of each emitted cycle.
        if (b.time >= from && b.time < to) {
            for (int k = 0; k < b.count; ++k) emitOne(to - b.time + stepLeft);
        }
    }
}

void ParticleSystem::emitOne(float age) {
    // A full pool drops the newcomer instead of replacing a live particle, and uses no random
    // draws for it.
    if (count_ >= settings_.maxParticles) return;

    const float lifetime = settings_.startLifetime.at(draw());
    const EmitterShape& shape = settings_.shape;
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    switch (shape.type) {
        case EmitterShapeType::Point: {
            // Drawn in its own statement because C++ does not fix the order in which arguments are
            // evaluated, and a swap would change the replay.
            const float u = draw();
            direction = unitVector(u, draw());
            break;
        }
        case EmitterShapeType::Sphere: {
            const float u = draw();
            const float v = draw();
            direction = unitVector(u, v);
            // Volume grows with the cube of the radius, so the cube root spreads origins evenly
            // through the ball: a draw of 0.125 gives half the radius.
            origin = direction * (shape.radius * std::cbrt(draw()));
            break;
        }
        case EmitterShapeType::Cone: {
            const float u = draw();
            const float phi = kTwoPi * draw();
            float tilt;
            if (shape.radius > 0.0f) {
                // Uniform over the base disc; the direction leans outwards with the distance from
                // the axis, reaching the cone angle at the rim.
                const float rho = std::sqrt(u);
                origin = glm::vec3(shape.radius * rho * std::cos(phi), shape.radius * rho * std::sin(phi), 0.0f);
                tilt = shape.angle * rho;
            } else {
                // Uniform over the spherical cap of the cone.
                const float cosTilt = 1.0f - u * (1.0f - std::cos(shape.angle));
                // The clamp keeps rounding from pushing the value outside the domain of acos,
                // which would return NaN.
                tilt = std::acos(std::clamp(cosTilt, -1.0f, 1.0f));
            }
            direction = glm::vec3(std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt));
            break;
        }
        case EmitterShapeType::Box: {
            const float x = draw();
            const float y = draw();
            // Subtracting 0.5 centres the box on the emitter: a draw of 0.75 on a side of 2 gives
            // 0.5. The direction stays the default +Z.
            origin = (glm::vec3(x, y, draw()) - 0.5f) * shape.boxSize;
            break;
        }
    }
    const float speed = settings_.startSpeed.at(draw());
    const float size = settings_.startSize.at(draw());
    // Tested after all the draws, so a particle that is skipped here uses as many as one that is
    // kept and the later ones do not shift.
    if (age >= lifetime) return;  // born and gone within this step

    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    glm::vec3 velocity = direction * speed;
    glm::vec3 g = gravity_ * settings_.gravityModifier;
    // World space turns origin and velocity by the current pose and leaves gravity as it is; local
    // space keeps both and turns gravity instead.
    if (settings_.simulationSpace == SimulationSpace::World) {
        p.position = position_ + rotation_ * origin;
        velocity = rotation_ * velocity;
    } else {
        p.position = origin;
        g = glm::inverse(rotation_) * g;
    }
    // Advances the newborn by its age with the same constant-gravity formula as step(), using the
    // launch velocity before gravity is added to it.
    p.position += velocity * age + 0.5f * g * age * age;
    p.velocity = velocity + g * age;
    p.startSize = size;
    p.startColour = settings_.startColour;
    p.age = age;
    p.lifetime = lifetime;
    refreshAppearance(p);
}

std::size_t ParticleSystem::capacity() const {
    // Counts the pool's full size, not the live particles.
    std::size_t total = particles_.size();
    for (const auto& child : children_) total += child->capacity();
    return total;
}

}  // namespace engine

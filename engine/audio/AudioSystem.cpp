/*
 * Keeps the audio engine in step with the scene, frame by frame. frame() only stores the unscaled
 * time; afterFrame() uses it to place the listener, let the enabled sources follow their objects
 * and then advance the engine. Components join and leave two lists of plain pointers, and those
 * lists decide what is moved and which listener is heard. The mixer group calls pass straight
 * through to the engine.
 */
#include "engine/audio/AudioSystem.h"

#include <cassert>
#include <cstdlib>
#include <string>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine::audio {

namespace {
AudioEngineConfig configFromEnvironment() {
    AudioEngineConfig config;
    config.output = AudioSystem::outputFromEnvironment();
    return config;
}
}  // namespace

AudioSystem::AudioSystem() : AudioSystem(configFromEnvironment()) {}

AudioSystem::AudioSystem(const AudioEngineConfig& config) : engine_(config) {
    sources_.reserve(64);
    listeners_.reserve(4);
}

AudioSystem::~AudioSystem() = default;

AudioOutput AudioSystem::outputFromEnvironment(AudioOutput fallback) {
    const char* value = std::getenv("HAT_AUDIO_OUTPUT");
    if (!value || !*value) return fallback;
    const std::string_view v(value);
    if (v == "device") return AudioOutput::Device;
    if (v == "loopback") return AudioOutput::Loopback;
    if (v == "silent") return AudioOutput::Silent;
    log::warning("AudioSystem: HAT_AUDIO_OUTPUT='" + std::string(v) + "' is not device, loopback or silent");
    return fallback;
}

glm::vec3 AudioSystem::frameVelocity(const glm::vec3& from, const glm::vec3& to, float dtSeconds) {
    // The negated comparison also catches a NaN time, and it keeps the division below away from
    // zero.
    if (!(dtSeconds > 0.0f)) return glm::vec3(0.0f);
    const glm::vec3 velocity = (to - from) / dtSeconds;
    // Comparing squared lengths avoids a square root. At 1/60 s a move of 2 m reads 120 m/s and is
    // kept, while 3 m reads 180 m/s and counts as a jump.
    return glm::dot(velocity, velocity) > kJumpSpeed * kJumpSpeed ? glm::vec3(0.0f) : velocity;
}

void AudioSystem::frame(float /*dt*/, float unscaledDt) { unscaledDt_ = unscaledDt; }

void AudioSystem::afterFrame(float /*dt*/) {
    // Poses go in before update(), so the engine advances with this frame's positions rather than
    // the previous ones.
    followListener();
    for (AudioSource* source : sources_) source->follow(engine_, unscaledDt_);
    engine_.update(unscaledDt_);
}

void AudioSystem::followListener() {
    AudioListener* listener = activeListener();
    if (!listener) {
        // After a frame without a listener the stored position is stale, so the id is dropped and
        // the next listener starts without a velocity, even if it is the same one enabled again.
        trackedListener_ = {};
        return;
    }
    const Transform& t = listener->transform();
    ListenerPose pose;
    pose.position = toEngineSpace(t.position());
    pose.forward = toEngineSpace(t.forward());
    pose.up = toEngineSpace(t.up());
    // When another listener takes over, the gap between the two is not movement, so the pose keeps
    // its default velocity for that frame.
    if (trackedListener_ == listener->id())
        pose.velocity = frameVelocity(lastListenerPosition_, pose.position, unscaledDt_);
    trackedListener_ = listener->id();
    lastListenerPosition_ = pose.position;
    engine_.setListener(pose);
}

// ---- mixer groups ---------------------------------------------------------------------

bool AudioSystem::addMixerGroup(std::string_view name, std::string_view parent) { return engine_.addMixerGroup(name, parent); }
bool AudioSystem::setGroupVolume(std::string_view name, float volume) { return engine_.setGroupVolume(name, volume); }
float AudioSystem::groupVolume(std::string_view name) const { return engine_.groupVolume(name); }
bool AudioSystem::setGroupMuted(std::string_view name, bool muted) { return engine_.setGroupMuted(name, muted); }
bool AudioSystem::groupMuted(std::string_view name) const { return engine_.groupMuted(name); }
bool AudioSystem::hasMixerGroup(std::string_view name) const { return engine_.hasMixerGroup(name); }

// ---- registration ---------------------------------------------------------------------

void AudioSystem::addSource(AudioSource& source) {
    assert(source.followSlot_ < 0 && "AudioSource enabled twice");
    source.followSlot_ = static_cast<int>(sources_.size());
    sources_.push_back(&source);
}

void AudioSystem::removeSource(AudioSource& source) {
    const int slot = source.followSlot_;
    if (slot < 0) return;
    assert(static_cast<std::size_t>(slot) < sources_.size() && sources_[static_cast<std::size_t>(slot)] == &source);
    AudioSource* last = sources_.back();
    // The last source fills the gap, so removal needs no search or shifting: with A, B, C,
    // removing A leaves C, B and gives C slot 0.
    sources_[static_cast<std::size_t>(slot)] = last;
    last->followSlot_ = slot;
    sources_.pop_back();
    // Must come last: when the source is itself the last entry, the steps above have just written
    // its old slot back into it.
    source.followSlot_ = -1;
}

void AudioSystem::addListener(AudioListener& listener) {
    // Adding a listener twice keeps its place in the list, so it does not become the heard one
    // again.
    for (AudioListener* l : listeners_)
        if (l == &listener) return;
    if (!listeners_.empty())
        log::warning("AudioSystem: " + std::to_string(listeners_.size() + 1) +
                     " audio listeners are enabled; the one on '" + listener.sceneObject().name() + "' is heard");
    listeners_.push_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (*it == &listener) {
            // Erasing keeps the enabling order, so with A, B, removing B makes A the heard
            // listener again.
            listeners_.erase(it);
            return;
        }
}

}  // namespace engine::audio

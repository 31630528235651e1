#pragma once
// The world's sound: owns the AudioEngine and keeps it in step with the scene.
//
//   auto& audio = world.getOrAddSystem<AudioSystem>();   // output from HAT_AUDIO_OUTPUT
//   audio.setGroupVolume("Music", 0.0f);                 // the game's music switch
//
// Every frame, after every component's onAfterFrame (so cameras moved late in the frame are
// heard where they are drawn), the system puts the engine's listener on the heard
// AudioListener's world pose, moves each enabled AudioSource's engine source to its object's
// world position (velocities for the Doppler shift from the movement over the frame), then
// calls AudioEngine::update with the unscaled frame time: sound keeps real time when the game
// slows or pauses.
//
// Coordinates. The world is left-handed (+Z forward, +X right, +Y up); the engine works in a
// right-handed space (-Z ahead). The system mirrors Z on the way in (toEngineSpace), which keeps
// distances and makes a sound on the listener's right come from the right.
//
// Output. The default constructor reads HAT_AUDIO_OUTPUT ("device", "loopback", "silent";
// unset: the device). When the device does not open, the engine falls back to silent. Tests
// and headless runs use "loopback" and pull the mix with engine().renderSamples().
//
// No allocation in a steady frame.

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/ObjectId.h"

namespace engine::audio {

class AudioListener;
class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    /// The output named by HAT_AUDIO_OUTPUT, every other setting at its default.
    AudioSystem();
    explicit AudioSystem(const AudioEngineConfig& config);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// HAT_AUDIO_OUTPUT: "device", "loopback" or "silent". Unset or empty gives `fallback`; any
    /// other value a warning and `fallback`.
    static AudioOutput outputFromEnvironment(AudioOutput fallback = AudioOutput::Device);

    /// Movement faster than this (m/s) over one frame is taken as a jump (a respawn, a camera
    /// cut), not motion: the velocity reads zero instead of a one-frame Doppler shriek.
    static constexpr float kJumpSpeed = 150.0f;
    /// The velocity (m/s) of moving from `from` to `to` in `dtSeconds`; zero for a jump or dt <= 0.
    static glm::vec3 frameVelocity(const glm::vec3& from, const glm::vec3& to, float dtSeconds);

    /// World space to the engine's space (Z mirrored). Its own inverse.
    static glm::vec3 toEngineSpace(const glm::vec3& world) { return {world.x, world.y, -world.z}; }

    AudioEngine& engine() { return engine_; }
    const AudioEngine& engine() const { return engine_; }

    void frame(float dt, float unscaledDt) override;
    void afterFrame(float dt) override;

    // Mixer groups, as the engine's: "Master" with "Music" and "SFX" under it exist from the
    // start. Volumes in [0, 1]; unknown names give false and a warning.
    bool addMixerGroup(std::string_view name, std::string_view parent = "Master");
    bool setGroupVolume(std::string_view name, float volume);
    float groupVolume(std::string_view name) const;
    bool setGroupMuted(std::string_view name, bool muted);
    bool groupMuted(std::string_view name) const;
    bool hasMixerGroup(std::string_view name) const;

    /// The listener being followed, or nullptr when none is enabled.
    AudioListener* activeListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
    /// Enabled sources the system moves every frame.
    std::size_t followedSourceCount() const { return sources_.size(); }

    // Called by the components from onEnable / onDisable.
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

private:
    void followListener();

    AudioEngine engine_;
    // Enabled components. Each leaves its list in onDisable, which the world calls before it
    // frees a component, so the pointers here are always live.
    std::vector<AudioSource*> sources_;      // unordered; each source knows its slot
    std::vector<AudioListener*> listeners_;  // in enabling order; the last one is heard
    float unscaledDt_ = 0.0f;                // seconds, of the current frame
    ObjectId trackedListener_;               // the listener whose position is in lastListenerPosition_
    glm::vec3 lastListenerPosition_{0.0f};   // engine space, metres
};

}  // namespace engine::audio

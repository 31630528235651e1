#pragma once
// The sound facility: one per process, owned by the application. It mixes sources through
// OpenAL Soft on the system's output, on a loopback device (tests, headless runs) or, when
// no device opens, in a silent mode that accepts every call.
//
// Sources and voices. A source is a lasting object made from AudioSourceSettings (many may
// exist, most of them quiet). Only a playing sound holds one of the fixed pool of voices
// (`AudioEngineConfig::voiceCount`, device sources made once at start-up). When the pool is
// full a new sound takes the voice of the least important playing sound (highest priority
// number, then the oldest), unless every playing sound is more important than the new one,
// in which case the new sound does not play. A source whose sound lost its voice reports
// "not playing".
//
// Timing. Call update(dt) once per frame: it frees the voices of finished sounds, removes
// finished play-at-point sources, and refreshes distance, Doppler and blend effects that the
// engine computes itself. On the loopback output, time advances only by renderSamples().
//
// No call allocates in steady state except the first play of a clip (its device buffer)
// and createSource() growing the source table past its previous size.
//
// Threading: all calls from one thread (the game thread).

#include <memory>
#include <span>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSourceSettings.h"
#include "engine/audio/SourceHandle.h"

namespace engine::audio {

class AudioClip;

struct AudioEngineConfig {
    AudioOutput output = AudioOutput::Device;
    int loopbackSampleRate = 48000;  // Hz, loopback output only
    LoopbackSampleType loopbackSampleType = LoopbackSampleType::Float32;
    int voiceCount = 32;             // simultaneous sounds, [1, 128]
    float speedOfSound = 343.3f;     // m/s, for the Doppler shift
};

/// Where the listener is; set by the camera layer every frame.
struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, -1.0f};  // need not be unit length; not parallel to `up`
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 velocity{0.0f};  // m/s
};

/// Counters for tests and the debug overlay.
struct AudioStats {
    int voices = 0;         // size of the voice pool
    int busyVoices = 0;     // voices playing or paused
    int sources = 0;        // live sources, play-at-point ones included
    int sourceSlots = 0;    // capacity of the source table (grows, never shrinks)
    int clipBuffers = 0;    // clips uploaded to the device
};

class AudioEngine {
public:
    explicit AudioEngine(const AudioEngineConfig& config = {});
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// What actually opened: may be Silent when Device or Loopback was asked for.
    AudioOutput output() const;
    int sampleRate() const;  // Hz of the mix; 0 when silent

    /// Loopback only: mixes the next `frames` stereo frames and returns them interleaved
    /// (L R L R ...). The span is valid until the next call. Empty on other outputs.
    std::span<const float> renderSamples(int frames);

    /// Once per frame; `dtSeconds` advances playback only in silent mode.
    void update(float dtSeconds);

    // ---- mixer groups ---------------------------------------------------------------
    // "Master" always exists; "Music" and "SFX" are made under it at start-up. A source's
    // loudness is multiplied by its group's volume and every ancestor's.

    /// False (and a warning) when the name is taken or the parent is unknown.
    bool addMixerGroup(std::string_view name, std::string_view parent = "Master");
    /// Volume in [0, 1]. False (and a warning) for an unknown group.
    bool setGroupVolume(std::string_view name, float volume);
    float groupVolume(std::string_view name) const;  // 0 for an unknown group
    bool hasMixerGroup(std::string_view name) const;
    bool setGroupMuted(std::string_view name, bool muted);
    bool groupMuted(std::string_view name) const;  // false for an unknown group

    // ---- listener ------------------------------------------------------------------
    void setListener(const ListenerPose& pose);
    const ListenerPose& listener() const;

    // ---- sources -------------------------------------------------------------------
    SourceHandle createSource(const AudioSourceSettings& settings);
    /// Stops its sounds and frees it; the handle and its copies go stale.
    void destroySource(SourceHandle source);
    bool isValid(SourceHandle source) const;

    /// Starts the source's clip from the beginning (restarts it when already playing).
    void play(SourceHandle source);
    /// Pauses the clip and the source's one-shots; unpause() resumes them where they were.
    void pause(SourceHandle source);
    void unpause(SourceHandle source);
    /// Stops the clip and the source's one-shots.
    void stop(SourceHandle source);
    /// Plays `clip` once on its own voice with this source's settings (times
    /// `volumeScale`); one-shots overlap each other and the source's clip.
    void playOneShot(SourceHandle source, std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    /// True while the source's own clip plays (not paused); one-shots do not count.
    bool isPlaying(SourceHandle source) const;
    /// Seconds into the source's own clip while it plays or is paused (wrapping when it
    /// loops); 0 when it has no sound.
    float playbackTime(SourceHandle source) const;

    /// Fire and forget: a temporary 3D source at `position` plays `clip` once and is
    /// reclaimed when it ends. `settings` supplies everything but the clip and loop.
    void playClipAtPoint(std::shared_ptr<const AudioClip> clip, glm::vec3 position, float volume = 1.0f);
    void playClipAtPoint(std::shared_ptr<const AudioClip> clip, glm::vec3 position,
                         const AudioSourceSettings& settings);

    void setPosition(SourceHandle source, glm::vec3 position);  // metres, world space
    void setVelocity(SourceHandle source, glm::vec3 velocity);  // m/s, for the Doppler shift
    /// Both at once: a moving source's voices are re-applied once, not twice.
    void setPositionAndVelocity(SourceHandle source, glm::vec3 position, glm::vec3 velocity);
    glm::vec3 position(SourceHandle source) const;

    /// Replaces every setting; a playing clip keeps playing when the clip is unchanged.
    void setSettings(SourceHandle source, const AudioSourceSettings& settings);
    /// Changes the clip for the next play(); stops the current clip when it differs.
    void setClip(SourceHandle source, std::shared_ptr<const AudioClip> clip);
    void setVolume(SourceHandle source, float volume);
    void setPitch(SourceHandle source, float pitch);
    void setLoop(SourceHandle source, bool loop);
    void setMute(SourceHandle source, bool mute);
    void setStereoPan(SourceHandle source, float pan);
    std::shared_ptr<const AudioClip> clip(SourceHandle source) const;
    float volume(SourceHandle source) const;  // 0 for a stale handle
    float pitch(SourceHandle source) const;   // 1 for a stale handle

    /// Stops every sound of every source (scene unload); sources stay valid.
    void stopAll();

    AudioStats stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::audio

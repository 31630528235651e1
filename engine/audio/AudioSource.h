#pragma once
// A sound source on a scene object: the AudioSourceSettings as designer-data fields, the
// playback operations, and an engine source that follows the object's world position.
//
//   {"type": "AudioSource", "clip": "sounds/fire.wav", "mixerGroup": "SFX", "loop": true,
//    "spatialBlend": 1, "minDistance": 2, "rolloffMode": "Linear", "playOnEnable": true}
//
// Lifetime. The engine source is made in onCreate (the object's first activation) and freed in
// onDestroy, which stops its sounds; setters before onCreate only store the value. Disabling
// the component (or deactivating its object) stops its sounds; playOnEnable (default false, so
// a source added from code stays quiet until its clip is set) starts the clip each time it is
// enabled. Playback needs the component enabled on an active object; a call
// otherwise logs a warning and does nothing.
//
// Data methods (EventHooks, broadcast): "Play", "Stop", "Pause", "UnPause".

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSourceSettings.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/MixerGroupName.h"
#include "engine/audio/SourceHandle.h"
#include "engine/core/Component.h"

namespace engine::audio {

class AudioEngine;
class AudioSystem;

class AudioSource final : public Component {
public:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // ---- playback ------------------------------------------------------------------
    /// Starts the clip from its beginning (restarts it when playing).
    void play();
    /// Pauses the clip and this source's one-shots; unpause() resumes them.
    void pause();
    void unpause();
    /// Stops the clip and this source's one-shots.
    void stop();
    /// Plays `clip` once over the source's clip and earlier one-shots, at volume times
    /// `volumeScale` (>= 0).
    void playOneShot(AudioClipRef clip, float volumeScale = 1.0f);
    /// True while the source's own clip plays (not paused); one-shots do not count.
    bool isPlaying() const;
    /// Seconds into the clip while it plays or is paused; 0 otherwise.
    float time() const;

    /// Fire and forget in the current world: `clip` plays once, fully 3D, at `position` (world
    /// space, metres), in the SFX group. Without a world, a warning.
    static void playClipAtPoint(AudioClipRef clip, const glm::vec3& position, float volume = 1.0f);

    // ---- settings (ranges as AudioSourceSettings; the engine clamps) -----------------
    /// Every setting at once, as a new source would be made from it.
    AudioSourceSettings settings() const;
    /// Replaces every setting (playOnEnable excepted); a playing clip keeps playing when the
    /// clip is unchanged. Unknown mixer groups log a warning and use Master.
    void setSettings(const AudioSourceSettings& settings);

    const AudioClipRef& clip() const { return clip_; }
    /// Stops the current clip when it differs; the new one plays on the next play().
    void setClip(AudioClipRef clip);
    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    float stereoPan() const { return stereoPan_; }
    void setStereoPan(float pan);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    const std::string& mixerGroup() const { return mixerGroup_.name; }
    float spatialBlend() const { return spatialBlend_; }
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    RolloffMode rolloffMode() const { return rolloffMode_; }
    int priority() const { return priority_; }
    bool playOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool play) { playOnEnable_ = play; }

    /// The engine source: null before onCreate and after onDestroy.
    SourceHandle handle() const { return handle_; }

private:
    friend void registerAudioTypes(TypeRegistry& registry);
    friend class AudioSystem;

    /// Moves the engine source to the object; velocity from the movement over `dtSeconds`
    /// (zero on the first call after enabling, so a spawn is no jump).
    void follow(AudioEngine& engine, float dtSeconds);
    void placeNow(AudioEngine& engine);
    AudioEngine* liveEngine() const;
    bool canPlay(const char* operation) const;

    // Designer data; see AudioSourceSettings for units and ranges.
    AudioClipRef clip_;
    MixerGroupName mixerGroup_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float stereoPan_ = 0.0f;
    bool loop_ = false;
    bool mute_ = false;
    int priority_ = 128;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    RolloffMode rolloffMode_ = RolloffMode::Logarithmic;
    std::vector<RolloffKey> customRolloff_;
    float dopplerLevel_ = 1.0f;
    float spread_ = 0.0f;
    bool playOnEnable_ = false;

    AudioSystem* system_ = nullptr;  // the world's; systems outlive every component
    SourceHandle handle_;
    int followSlot_ = -1;               // index in the system's source list while enabled
    bool poseKnown_ = false;            // lastPosition_ holds the position of the last follow()
    glm::vec3 lastPosition_{0.0f};      // engine space, metres
    glm::vec3 lastVelocity_{0.0f};      // engine space, m/s
};

}  // namespace engine::audio

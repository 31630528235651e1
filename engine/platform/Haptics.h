#pragma once
// Plays haptic clips on the device's vibration hardware: an SDL haptic device (a phone's
// vibrator, a force-feedback device) or a game controller with rumble motors. Without any,
// every play() writes one information line and nothing else happens; that is not an error.
//
// Pulses start in update(), called once per frame, so the clock is the frame clock and a paused
// game can hold a pattern by not calling it. Main thread only.

#include "engine/platform/HapticClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::platform {

/// One vibration output. Motor strengths are 0..1; a new rumble replaces the running one.
class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    virtual std::string name() const = 0;
    /// `lowFrequency` drives the heavy (dull) motor, `highFrequency` the light (sharp) one; a
    /// device with one motor uses the stronger of the two.
    virtual void rumble(float lowFrequency, float highFrequency, float durationSeconds) = 0;
    virtual void stop() = 0;
};

/// The first SDL haptic device with rumble, else the first game controller with rumble, else
/// nullptr. Initialises the SDL haptic / game controller subsystems it needs (and releases them
/// when nothing is found or the device is destroyed).
std::unique_ptr<HapticDevice> openSdlHapticDevice();

class Haptics {
public:
    Haptics();
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    /// nullptr means no device. Stops what was playing on the previous device.
    void setDevice(std::unique_ptr<HapticDevice> device);
    /// setDevice(openSdlHapticDevice()); true when a device was found.
    bool openDefaultDevice();
    bool hasDevice() const { return device_ != nullptr; }

    /// Off: play() does nothing and what is playing stops. On by default.
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    /// Starts `clip` from its beginning, replacing the clip that is playing. Pulses that start
    /// at 0 start now; the rest in update().
    void play(const HapticClip& clip);
    /// Stops the clip and the device, whatever the switch says.
    void stop();
    /// Advances the clip by `dt` seconds (>= 0) and starts the pulses that are due.
    void update(float dt);

    bool isPlaying() const { return playing_; }
    /// Name of the clip that is (or was last) playing.
    const std::string& clipName() const { return clipName_; }

private:
    void startDuePulses();

    std::unique_ptr<HapticDevice> device_;
    std::vector<HapticPulse> pulses_;  // copy of the playing clip's pulses; capacity reused
    std::string clipName_;
    std::size_t nextPulse_ = 0;
    float time_ = 0.0f;      // seconds since play()
    float clipEnd_ = 0.0f;   // seconds
    bool playing_ = false;
    bool enabled_ = true;
};

}  // namespace engine::platform

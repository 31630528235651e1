/*
 * Plays a clip's pulses against accumulated frame time on an SDL vibration output. play() copies
 * the clip and update() moves the clock on; both then call startDuePulses(), which walks
 * nextPulse_ forward and never back. While playing_ is set there is a device, because play()
 * returns early without one and setDevice() stops the clip before the swap. Each device class owns
 * an SDL handle together with a hold on the subsystem it came from, and the hold must outlive the
 * handle.
 */
#include "engine/platform/Haptics.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine::platform {

namespace {

// Rounds to the nearest millisecond: 0.05 s gives 50, and anything below half a millisecond gives
// 0.
Uint32 milliseconds(float seconds) { return static_cast<Uint32>(std::lround(std::max(seconds, 0.0f) * 1000.0f)); }

// Holds one SDL subsystem initialisation for as long as a device needs it (SDL counts them).
class SubsystemHold {
public:
    // A failed initialisation leaves flags_ at 0, so the destructor gives back only a count that
    // was really taken.
    explicit SubsystemHold(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    ~SubsystemHold() {
        if (flags_) SDL_QuitSubSystem(flags_);
    }
    SubsystemHold(const SubsystemHold&) = delete;
    SubsystemHold& operator=(const SubsystemHold&) = delete;
    bool ok() const { return flags_ != 0; }

private:
    Uint32 flags_;
};

// The destructor body closes the handle before the members are destroyed, so hold_ releases the
// haptic subsystem only after its last use here.
class SdlHapticOutput final : public HapticDevice {
public:
    SdlHapticOutput(std::unique_ptr<SubsystemHold> hold, SDL_Haptic* haptic, std::string name)
        : hold_(std::move(hold)), haptic_(haptic), name_(std::move(name)) {}
    ~SdlHapticOutput() override {
        SDL_HapticRumbleStop(haptic_);
        SDL_HapticClose(haptic_);
    }
    std::string name() const override { return name_; }
    void rumble(float low, float high, float durationSeconds) override {
        // SDL's simple rumble takes a single strength. startDuePulses() keeps at least one of the
        // two values at the pulse's full intensity, so sharpness does not weaken the effect on
        // this device.
        SDL_HapticRumblePlay(haptic_, std::clamp(std::max(low, high), 0.0f, 1.0f), milliseconds(durationSeconds));
    }
    void stop() override { SDL_HapticRumbleStop(haptic_); }

private:
    std::unique_ptr<SubsystemHold> hold_;
    SDL_Haptic* haptic_;
    std::string name_;
};

class SdlControllerRumble final : public HapticDevice {
public:
    SdlControllerRumble(std::unique_ptr<SubsystemHold> hold, SDL_GameController* controller, std::string name)
        : hold_(std::move(hold)), controller_(controller), name_(std::move(name)) {}
    ~SdlControllerRumble() override {
        SDL_GameControllerRumble(controller_, 0, 0, 0);
        SDL_GameControllerClose(controller_);
    }
    std::string name() const override { return name_; }
    void rumble(float low, float high, float durationSeconds) override {
        // Maps 0..1 onto SDL's 16-bit motor range: 0.5 becomes 32768 and 1 becomes 65535. The
        // clamp keeps the cast from wrapping.
        const auto motor = [](float v) { return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); };
        SDL_GameControllerRumble(controller_, motor(low), motor(high), milliseconds(durationSeconds));
    }
    void stop() override { SDL_GameControllerRumble(controller_, 0, 0, 0); }

private:
    std::unique_ptr<SubsystemHold> hold_;
    SDL_GameController* controller_;
    std::string name_;
};

}  // namespace

std::unique_ptr<HapticDevice> openSdlHapticDevice() {
    if (auto hold = std::make_unique<SubsystemHold>(SDL_INIT_HAPTIC); hold->ok()) {
        for (int i = 0; i < SDL_NumHaptics(); ++i) {
            SDL_Haptic* haptic = SDL_HapticOpen(i);
            if (!haptic) continue;
            if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
                const char* name = SDL_HapticName(i);
                // The hold moves into the device, which keeps the subsystem running. If no device
                // qualifies, the hold is still here when the if statement ends and releases the
                // subsystem before controllers are tried.
                return std::make_unique<SdlHapticOutput>(std::move(hold), haptic, name ? name : "haptic device");
            }
            SDL_HapticClose(haptic);
        }
    }
    if (auto hold = std::make_unique<SubsystemHold>(SDL_INIT_GAMECONTROLLER); hold->ok()) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            // Joystick indices also cover devices without a controller mapping, which the
            // controller interface cannot open.
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* controller = SDL_GameControllerOpen(i);
            if (!controller) continue;
            if (SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
                const char* name = SDL_GameControllerName(controller);
                return std::make_unique<SdlControllerRumble>(std::move(hold), controller, name ? name : "game controller");
            }
            SDL_GameControllerClose(controller);
        }
    }
    return nullptr;
}

Haptics::Haptics() { pulses_.reserve(16); }

Haptics::~Haptics() { stop(); }

void Haptics::setDevice(std::unique_ptr<HapticDevice> device) {
    // Must come before the swap, since stop() speaks to the current device_. It also ends the
    // clip, so the new device does not take over in the middle of a pattern.
    stop();
    device_ = std::move(device);
    if (device_) log::info("Haptics: using " + device_->name());
}

bool Haptics::openDefaultDevice() {
    setDevice(openSdlHapticDevice());
    return hasDevice();
}

void Haptics::setEnabled(bool enabled) {
    if (!enabled) stop();
    enabled_ = enabled;
}

void Haptics::play(const HapticClip& clip) {
    if (!enabled_) return;
    if (!device_) {
        // Built on the stack: a vibration per hit must not cost a heap allocation per hit.
        char line[160];
        const int n = std::snprintf(line, sizeof line, "Haptics: playing %.100s (no haptic device)", clip.name.c_str());
        log::info(std::string_view(line, n > 0 ? std::min<std::size_t>(std::size_t(n), sizeof line - 1) : 0));
        return;
    }
    stop();
    // A copy, so the caller may change or destroy the clip while it plays.
    pulses_.assign(clip.pulses.begin(), clip.pulses.end());
    clipName_ = clip.name;
    clipEnd_ = clip.durationSeconds();
    time_ = 0.0f;
    nextPulse_ = 0;
    // A clip without pulses never counts as playing.
    playing_ = !pulses_.empty();
    startDuePulses();
}

void Haptics::stop() {
    if (playing_ && device_) device_->stop();
    playing_ = false;
    // Moving past the last pulse leaves nothing for startDuePulses() to start until the next
    // play().
    nextPulse_ = pulses_.size();
}

void Haptics::update(float dt) {
    assert(dt >= 0.0f && "frame time must not be negative");
    if (!playing_) return;
    time_ += std::max(dt, 0.0f);
    startDuePulses();
    // The device needs no stop call here, because each rumble was started with its own duration.
    if (time_ >= clipEnd_) playing_ = false;
}

void Haptics::startDuePulses() {
    for (; nextPulse_ < pulses_.size() && pulses_[nextPulse_].startSeconds <= time_; ++nextPulse_) {
        const HapticPulse& p = pulses_[nextPulse_];
        // A pulse reached late (long frame) plays only what is left of it.
        const float remaining = p.startSeconds + p.durationSeconds - time_;
        // A pulse at 0.10 lasting 0.05 that is reached at 0.12 has 0.03 left; reached at 0.20 it
        // is already over and is skipped. When several are due in one frame, the last one started
        // replaces the others.
        if (remaining <= 0.0f) continue;
        // Sharpness shifts strength from the heavy motor to the light one; at 0.5 both run at
        // the pulse's intensity, so a single-motor device feels the same strength.
        const float low = p.intensity * std::min(1.0f, 2.0f * (1.0f - p.sharpness));
        // With intensity 0.8 and sharpness 0.75, low is 0.8 * 0.5 = 0.4 and high stays at 0.8.
        const float high = p.intensity * std::min(1.0f, 2.0f * p.sharpness);
        device_->rumble(low, high, remaining);
    }
}

}  // namespace engine::platform

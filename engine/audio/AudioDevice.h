#pragma once
// Internal to engine/audio: owns the device and context of the sound library. The rest of
// the engine talks to AudioEngine only.

#include <span>
#include <vector>

#include <alc.h>

#include "engine/audio/AudioOutput.h"

namespace engine::audio {

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The system's default output. False, with `failure()` set, when there is none.
    bool openDefault();
    /// A device whose output the caller pulls with render(): `sampleRate` Hz, stereo.
    bool openLoopback(int sampleRate, LoopbackSampleType type);

    bool isOpen() const { return context_ != nullptr; }
    AudioOutput output() const { return output_; }
    int sampleRate() const { return sampleRate_; }
    const char* failure() const { return failure_; }

    /// Makes this device's context the current one of the calling thread (the process's current
    /// one where the library has no per-thread context); cheap when it already is.
    void makeCurrent() const;

    /// Mixes `frames` stereo frames (loopback only) into a reused buffer, as float
    /// L R L R ... in [-1, 1] (int16 output is converted). Empty for other outputs.
    std::span<const float> render(int frames);

private:
    bool createContext(const ALCint* attributes);
    void close();

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    AudioOutput output_ = AudioOutput::Silent;
    LoopbackSampleType sampleType_ = LoopbackSampleType::Float32;
    int sampleRate_ = 0;
    const char* failure_ = "";
    void* renderFn_ = nullptr;
    std::vector<float> mixed_;
    std::vector<short> mixed16_;
};

}  // namespace engine::audio

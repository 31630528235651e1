/*
 * Opens and closes the sound library's device and context, either for the system output or as a
 * loopback device whose mix the caller pulls. Both open functions close what was open before, then
 * go through createContext(), which also binds the new context to the calling thread. Library
 * calls act on the current context, so makeCurrent() has to run on a thread before that thread
 * uses the device's sources or buffers. When opening fails, failure() holds the reason. Rendering
 * works only on a loopback device and reuses its buffers between calls.
 */
#include "engine/audio/AudioDevice.h"

#include <alext.h>

namespace engine::audio {

namespace {

// The library's current context is process-wide, so two worlds mixing on two threads would
// steer each other's calls into the wrong context. Where the library offers a current context
// per thread, each device binds its context on its own thread only.
struct ThreadContext {
    // Either both pointers are set or both are null, so checking and binding always use the same
    // mechanism.
    PFNALCSETTHREADCONTEXTPROC set = nullptr;
    PFNALCGETTHREADCONTEXTPROC get = nullptr;
};

// Looked up once, on first use; the initialisation of a function-local static is thread-safe. If
// only one of the two functions is found, both are dropped and the process-wide context is used
// instead.
const ThreadContext& threadContext() {
    static const ThreadContext functions = [] {
        ThreadContext f;
        if (alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")) {
            f.set = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
            f.get = reinterpret_cast<PFNALCGETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcGetThreadContext"));
            if (!f.set || !f.get) f = {};
        }
        return f;
    }();
    return functions;
}

bool isCurrentHere(ALCcontext* context) {
    const ThreadContext& t = threadContext();
    return t.get ? t.get() == context : alcGetCurrentContext() == context;
}

void bindHere(ALCcontext* context) {
    const ThreadContext& t = threadContext();
    if (t.set)
        t.set(context);
    else
        alcMakeContextCurrent(context);
}

}  // namespace

AudioDevice::~AudioDevice() { close(); }

// Unbinds the context before destroying it, and destroys it before closing its device, the order
// the library requires. Null members are skipped, so it may be called repeatedly or on a
// half-opened device.
void AudioDevice::close() {
    if (context_) {
        if (isCurrentHere(context_)) bindHere(nullptr);
        // The context can also be the process-wide one, which clearing the thread's binding does
        // not touch.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_) {
        alcCloseDevice(device_);
        device_ = nullptr;
    }
}

// On failure the device is closed as well, so callers only need to return false; close() leaves
// the failure text in place.
bool AudioDevice::createContext(const ALCint* attributes) {
    context_ = alcCreateContext(device_, attributes);
    if (!context_) {
        failure_ = "the sound device refused to create a context";
        close();
        return false;
    }
    bindHere(context_);
    return true;
}

bool AudioDevice::openDefault() {
    close();
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        failure_ = "no sound output device is available";
        return false;
    }
    if (!createContext(nullptr)) return false;
    // The device chooses its own rate here, so it is read back rather than assumed.
    ALCint frequency = 0;
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &frequency);
    sampleRate_ = frequency;
    output_ = AudioOutput::Device;
    return true;
}

bool AudioDevice::openLoopback(int sampleRate, LoopbackSampleType type) {
    close();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        failure_ = "the sound library has no loopback device (ALC_SOFT_loopback)";
        return false;
    }
    auto openFn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supportedFn =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    // Kept as an untyped pointer, since the header does not include the extension types; render()
    // casts it back before calling.
    renderFn_ = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    if (!openFn || !supportedFn || !renderFn_) {
        failure_ = "the loopback functions are missing from the sound library";
        return false;
    }
    device_ = openFn(nullptr);
    if (!device_) {
        failure_ = "the loopback device could not be opened";
        return false;
    }
    const ALCenum alcType = type == LoopbackSampleType::Float32 ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT;
    if (!supportedFn(device_, sampleRate, ALC_STEREO_SOFT, alcType)) {
        failure_ = "the loopback device does not support the requested rate and sample type";
        close();
        return false;
    }
    // No HRTF and no output limiter: the mix stays a plain linear sum of the sources, so
    // rendered levels follow the gain laws exactly.
    ALCint attributes[16];
    // Attributes are pairs of name and value ended by a zero. Three fixed pairs and two optional
    // ones need at most 10 entries plus the terminator, which fits in 16.
    int n = 0;
    attributes[n++] = ALC_FORMAT_CHANNELS_SOFT;
    attributes[n++] = ALC_STEREO_SOFT;
    attributes[n++] = ALC_FORMAT_TYPE_SOFT;
    attributes[n++] = alcType;
    attributes[n++] = ALC_FREQUENCY;
    attributes[n++] = sampleRate;
    if (alcIsExtensionPresent(device_, "ALC_SOFT_HRTF")) {
        attributes[n++] = ALC_HRTF_SOFT;
        attributes[n++] = ALC_FALSE;
    }
    if (alcIsExtensionPresent(device_, "ALC_SOFT_output_limiter")) {
        attributes[n++] = ALC_OUTPUT_LIMITER_SOFT;
        attributes[n++] = ALC_FALSE;
    }
    attributes[n] = 0;
    if (!createContext(attributes)) return false;
    sampleRate_ = sampleRate;
    sampleType_ = type;
    output_ = AudioOutput::Loopback;
    return true;
}

// Asks before binding, so repeated calls on one thread cost only a query. Without an open context
// it does nothing.
void AudioDevice::makeCurrent() const {
    if (context_ && !isCurrentHere(context_)) bindHere(context_);
}

// The returned span points into mixed_ and holds only until the next call, which overwrites the
// buffer and may reallocate it.
std::span<const float> AudioDevice::render(int frames) {
    if (output_ != AudioOutput::Loopback || !device_ || frames <= 0) return {};
    const auto samples = static_cast<std::size_t>(frames) * 2;
    if (mixed_.size() < samples) mixed_.resize(samples);  // grows to the largest request, then reused
    auto renderFn = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderFn_);
    if (sampleType_ == LoopbackSampleType::Float32) {
        renderFn(device_, mixed_.data(), frames);
    } else {
        if (mixed16_.size() < samples) mixed16_.resize(samples);
        renderFn(device_, mixed16_.data(), frames);
        // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
        for (std::size_t i = 0; i < samples; ++i) mixed_[i] = static_cast<float>(mixed16_[i]) / 32768.0f;
    }
    return {mixed_.data(), samples};
}

}  // namespace engine::audio

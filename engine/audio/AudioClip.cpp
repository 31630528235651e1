/*
 * Builds audio clips from interleaved samples and reads them back. Both factories check the layout
 * first, then construct the clip and move the samples into the vector that matches its format,
 * leaving the other one empty. sample, data and byteSize choose the vector by format_, so the
 * format and the filled vector must always agree.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cassert>

#include "engine/core/Log.h"

namespace engine::audio {

namespace {

// Relaxed increments are enough, because ids only need to be distinct and no other data is
// published through the counter.
std::atomic<uint64_t> g_nextClipId{1};

bool validLayout(const std::string& name, int channels, int sampleRate, std::size_t samples) {
    if (channels != 1 && channels != 2) {
        log::error("AudioClip '" + name + "': " + std::to_string(channels) +
                   " channels; only mono and stereo are supported");
        return false;
    }
    if (sampleRate < 1000 || sampleRate > 384000) {
        log::error("AudioClip '" + name + "': sample rate " + std::to_string(sampleRate) +
                   " Hz is outside 1000..384000");
        return false;
    }
    // The channel count is already known to be 1 or 2, so the remainder is well defined. Five
    // stereo samples leave 1 over and are refused.
    if (samples == 0 || samples % static_cast<std::size_t>(channels) != 0) {
        log::error("AudioClip '" + name + "': " + std::to_string(samples) +
                   " samples is not a whole, non-zero number of frames");
        return false;
    }
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, SampleFormat format, std::size_t frames)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      format_(format),
      frames_(frames),
      id_(g_nextClipId.fetch_add(1, std::memory_order_relaxed)) {}

std::shared_ptr<AudioClip> AudioClip::fromInt16(std::string name, int channels, int sampleRate,
                                                std::vector<int16_t> samples) {
    // Must precede the division by channels, and needs the name before it is moved into the clip.
    // Callers get null for a refused layout, with the reason logged.
    if (!validLayout(name, channels, sampleRate, samples.size())) return nullptr;
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, sampleRate, SampleFormat::Int16, frames));
    clip->int16_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, int channels, int sampleRate,
                                                std::vector<float> samples) {
    if (!validLayout(name, channels, sampleRate, samples.size())) return nullptr;
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, sampleRate, SampleFormat::Float32, frames));
    clip->float_ = std::move(samples);
    return clip;
}

float AudioClip::sample(std::size_t frame, int channel) const {
    assert(frame < frames_ && channel >= 0 && channel < channels_ && "AudioClip::sample out of range");
    // With asserts compiled out, an out-of-range read returns silence instead of reading past the
    // samples.
    if (frame >= frames_ || channel < 0 || channel >= channels_) return 0.0f;
    // Samples are interleaved: in a stereo clip, frame 3 of channel 1 is at index 7.
    const std::size_t i = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
    // Maps -32768 to exactly -1 and 32767 to just under 1. Float samples are returned as stored,
    // without clamping.
    if (format_ == SampleFormat::Int16) return static_cast<float>(int16_[i]) / 32768.0f;
    return float_[i];
}

// Points into the clip's own vector, so it is valid only while the clip lives.
const void* AudioClip::data() const {
    return format_ == SampleFormat::Int16 ? static_cast<const void*>(int16_.data())
                                          : static_cast<const void*>(float_.data());
}

// Counts all channels: 48000 stereo frames take 192000 bytes as Int16 and 384000 as Float32.
std::size_t AudioClip::byteSize() const {
    return format_ == SampleFormat::Int16 ? int16_.size() * sizeof(int16_t) : float_.size() * sizeof(float);
}

}  // namespace engine::audio

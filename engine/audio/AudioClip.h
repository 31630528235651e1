#pragma once
// PCM sound data held in memory: the unit the audio engine plays. Immutable once made and
// shared between every source that plays it (std::shared_ptr<const AudioClip>); the engine
// uploads each clip to the sound device once, on first play, and frees that copy after the
// last reference to the clip is gone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

enum class SampleFormat { Int16, Float32 };

class AudioClip {
public:
    /// Interleaved samples (L R L R ... for stereo). `channels` is 1 or 2, `sampleRate` in Hz
    /// within [1000, 384000], and the sample count a whole number of frames; anything else
    /// is logged as an error and gives nullptr.
    static std::shared_ptr<AudioClip> fromInt16(std::string name, int channels, int sampleRate,
                                                std::vector<int16_t> samples);
    /// Float samples are nominally in [-1, 1]; values outside clip at the output.
    static std::shared_ptr<AudioClip> fromFloat(std::string name, int channels, int sampleRate,
                                                std::vector<float> samples);

    /// The clip's name: the file name without extension for loaded clips. Sounds are looked
    /// up by it.
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }  // Hz
    SampleFormat format() const { return format_; }
    std::size_t frameCount() const { return frames_; }
    float durationSeconds() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }

    /// One sample normalised to [-1, 1] (int16 divided by 32768). Frame and channel must be in range.
    float sample(std::size_t frame, int channel) const;

    /// Raw interleaved samples in `format()`, for upload.
    const void* data() const;
    std::size_t byteSize() const;

    /// Unique per clip made in this process, never reused; keys the engine's device buffers.
    uint64_t id() const { return id_; }

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:
    AudioClip(std::string name, int channels, int sampleRate, SampleFormat format, std::size_t frames);

    std::string name_;
    int channels_;
    int sampleRate_;
    SampleFormat format_;
    std::size_t frames_;
    uint64_t id_;
    std::vector<int16_t> int16_;
    std::vector<float> float_;
};

}  // namespace engine::audio

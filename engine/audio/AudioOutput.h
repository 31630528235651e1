#pragma once

namespace engine::audio {

/// Where the mixed sound goes.
enum class AudioOutput {
    Device,    // the system's sound output
    Loopback,  // returned by AudioEngine::renderSamples: tests and headless runs
    Silent,    // nowhere: every call is accepted, playback time is simulated in update()
};

/// Sample type the loopback device mixes to; renderSamples always hands back floats.
enum class LoopbackSampleType { Float32, Int16 };

}  // namespace engine::audio

#pragma once
// Audio clips as designer-data assets. A clip field is written either as a content-relative
// WAV path or as a description of a generated sound:
//
//   "clip": "sounds/hit.wav"
//   "clip": {"generate": "hit", "seed": 3}                    // also "whoosh", "explosion"
//   "clip": {"generate": "jingle"}
//   "clip": {"generate": "tone", "waveform": "Square", "frequency": 220, "duration": 0.5,
//            "envelope": {"attack": 0.01, "release": 0.1}, "name": "beep"}
//   "clip": null                                              // no clip
//
// A tone takes every ToneSettings field by name; "name" (any kind) names the clip, which
// defaults to the kind ("hit", "tone"). Loaded and generated clips are cached: by resolved
// file path, and by the description's canonical text, so equal descriptions share one clip.
// The cache is per thread (a world's thread) and keeps its clips until clearAudioClipCache().

#include <memory>
#include <string_view>

#include "engine/core/LoadContext.h"

namespace engine::audio {

class AudioClip;

using AudioClipRef = std::shared_ptr<const AudioClip>;

/// Reads a clip field (found by argument-dependent lookup from the type registry's bindings).
/// False after an error through `ctx` naming the path or the description's key.
bool readField(const Json& j, AudioClipRef& clip, LoadContext& ctx);

/// Loads (cached) a WAV file from the content folder; nullptr and an error line on any fault.
AudioClipRef loadAudioClip(std::string_view contentPath);

/// Forgets every clip cached on the calling thread; sources that hold one keep it.
void clearAudioClipCache();

}  // namespace engine::audio

#pragma once
// Data bindings of the audio facility: the AudioSource and AudioListener components, the
// RolloffMode and Waveform enumerations and the RolloffKey, Envelope and ToneSettings records
// (the last two for generated clips, see AudioClipAsset.h).

namespace engine {
class TypeRegistry;
}

namespace engine::audio {

/// Registers every audio component, enumeration and record. Call once at start-up (again is
/// harmless: the registry replaces entries in place).
void registerAudioTypes(TypeRegistry& registry);

}  // namespace engine::audio

/*
 * Ties the names used in designer data to C++ enumerators, struct members, component fields and
 * methods. A single function fills the registry it is given: enumerations and small records first,
 * then the components.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipGenerator.h"
#include "engine/core/TypeRegistry.h"

namespace engine::audio {

// Has to be a friend of AudioSource, because it takes pointers to that class's private fields.
void registerAudioTypes(TypeRegistry& registry) {
    // Each name is paired with its enumerator's own value, so reordering the enum cannot mix them
    // up. A new mode needs its own entry here to get a name.
    registry.enumeration<RolloffMode>("RolloffMode", {{"Logarithmic", static_cast<int>(RolloffMode::Logarithmic)},
                                                      {"Linear", static_cast<int>(RolloffMode::Linear)},
                                                      {"Custom", static_cast<int>(RolloffMode::Custom)}});
    registry.enumeration<Waveform>("Waveform", {{"Sine", static_cast<int>(Waveform::Sine)},
                                                {"Square", static_cast<int>(Waveform::Square)},
                                                {"Triangle", static_cast<int>(Waveform::Triangle)},
                                                {"Sawtooth", static_cast<int>(Waveform::Sawtooth)},
                                                {"Noise", static_cast<int>(Waveform::Noise)}});
    registry.record<RolloffKey>("RolloffKey").field("distance", &RolloffKey::distance).field("gain", &RolloffKey::gain);
    registry.record<Envelope>("Envelope")
        .field("attack", &Envelope::attack)
        .field("decay", &Envelope::decay)
        .field("sustain", &Envelope::sustain)
        .field("release", &Envelope::release);
    // The envelope field is itself a record, of the type registered just above.
    registry.record<ToneSettings>("ToneSettings")
        .field("waveform", &ToneSettings::waveform)
        .field("frequency", &ToneSettings::frequency)
        .field("endFrequency", &ToneSettings::endFrequency)
        .field("duration", &ToneSettings::duration)
        .field("amplitude", &ToneSettings::amplitude)
        .field("noiseMix", &ToneSettings::noiseMix)
        .field("lowPassHz", &ToneSettings::lowPassHz)
        .field("envelope", &ToneSettings::envelope)
        .field("sampleRate", &ToneSettings::sampleRate)
        .field("seed", &ToneSettings::seed);

    // The strings are the keys that designer data uses, so renaming a member must leave them
    // unchanged. The pointers lead to the raw fields and not to setters such as setVolume(), so
    // writing through them runs none of the setters' code. The method names are keys too, and
    // "UnPause" differs in case from unpause().
    registry.component<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip_)
        .field("mixerGroup", &AudioSource::mixerGroup_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("stereoPan", &AudioSource::stereoPan_)
        .field("loop", &AudioSource::loop_)
        .field("mute", &AudioSource::mute_)
        .field("priority", &AudioSource::priority_)
        .field("spatialBlend", &AudioSource::spatialBlend_)
        .field("minDistance", &AudioSource::minDistance_)
        .field("maxDistance", &AudioSource::maxDistance_)
        .field("rolloffMode", &AudioSource::rolloffMode_)
        .field("customRolloff", &AudioSource::customRolloff_)
        .field("dopplerLevel", &AudioSource::dopplerLevel_)
        .field("spread", &AudioSource::spread_)
        .field("playOnEnable", &AudioSource::playOnEnable_)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unpause);
    // Bound by type name alone; no listener fields or methods are exposed here.
    registry.component<AudioListener>("AudioListener");
}

}  // namespace engine::audio

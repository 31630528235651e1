#pragma once
// Procedural sound: tones, noise bursts and pitch sweeps shaped by an attack-decay-
// sustain-release envelope, so the game has hits, whooshes, explosions and jingles without
// asset files. Output is deterministic for equal settings (noise comes from `seed`).

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine::audio {

class AudioClip;

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

/// Times in seconds (>= 0), sustain level in [0, 1]. The release is the last part of the
/// clip's duration; when attack + decay + release exceed the duration all three shrink in
/// proportion, so the sound always ends at zero without a click.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
};

struct ToneSettings {
    Waveform waveform = Waveform::Sine;
    float frequency = 440.0f;     // Hz at the start, > 0 (ignored by pure noise)
    float endFrequency = 0.0f;    // Hz at the end: a linear sweep; <= 0 keeps `frequency`
    float duration = 0.25f;       // seconds, > 0
    float amplitude = 0.8f;       // peak, [0, 1]
    float noiseMix = 0.0f;        // [0, 1]: share of white noise blended into the waveform
    float lowPassHz = 0.0f;       // one-pole low-pass cut-off, Hz; 0 = off (rumbles, thuds)
    Envelope envelope;
    int sampleRate = 44100;       // Hz
    uint32_t seed = 1;            // noise generator seed
};

/// A mono float clip rendered from the settings; nullptr (and an error line naming the
/// setting) when a setting is out of range.
std::shared_ptr<AudioClip> generateClip(std::string name, const ToneSettings& settings);

/// The clips one after the other (a jingle from notes). All must share channel count and
/// sample rate; otherwise an error line and nullptr.
std::shared_ptr<AudioClip> concatenateClips(std::string name,
                                            std::span<const std::shared_ptr<const AudioClip>> clips);

/// Ready-made sounds for prototypes and tests.
std::shared_ptr<AudioClip> makeHitSound(uint32_t seed = 1);        // short noisy thump, 0.12 s
std::shared_ptr<AudioClip> makeWhooshSound(uint32_t seed = 1);     // filtered noise swell, 0.35 s
std::shared_ptr<AudioClip> makeExplosionSound(uint32_t seed = 1);  // low rumble with a falling tone, 1.2 s
std::shared_ptr<AudioClip> makeJingle();                           // rising four-note arpeggio, 0.6 s
/// Background music that loops without a seam: four bars of arpeggiated chords (C, G, Am, F) at
/// 120 beats a minute, eighth notes, 8 s. Quieter than the effects (peak 0.3).
std::shared_ptr<AudioClip> makeMusicLoop();

}  // namespace engine::audio

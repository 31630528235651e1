/*
 * Plays clips by lending a fixed pool of voices to any number of sources. Sources live in reusable
 * slots addressed by index and generation; starting a sound takes a free voice or steals one,
 * attaches the clip's device buffer, and applyVoice() pushes the source's settings, group gain and
 * listener effects to it. Setters store the new value and re-apply the voices it affects, while
 * update() must run regularly to collect finished voices and unused buffers. Without a device the
 * same bookkeeping runs on a simulated clock, so sounds still start, advance and end. Public
 * methods bind the device's context before they reach the library.
 */
#include "engine/audio/AudioEngine.h"

#include <al.h>
#include <alext.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/Attenuation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

// Marks both the end of the free-slot list and a voice without an owner.
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
constexpr int kNoVoice = -1;
// The lower limit stays above zero, so a playing sound keeps advancing and a non-looping one
// eventually ends.
constexpr float kMinPitch = 1.0f / 64.0f;
constexpr float kMaxPitch = 16.0f;
constexpr int kMasterGroup = 0;

// Groups form a tree stored as a flat list. A parent must exist before its child is added, so
// parent indices are smaller than the child's and the walk up to Master ends.
struct MixerGroup {
    std::string name;
    int parent = -1;  // index into the group list; -1 only for Master
    float volume = 1.0f;
    bool muted = false;
};

/// A source's settings after clamping, without heap members, so a play-at-point source
/// can be set up in the frame loop without allocating.
struct Resolved {
    std::shared_ptr<const AudioClip> clip;
    int group = kMasterGroup;
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    bool loop = false;
    bool mute = false;
    int priority = 128;
    float blend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    RolloffMode mode = RolloffMode::Logarithmic;
    // Filled only in Custom mode; resolve() leaves it at its default for the other laws.
    RolloffTable curve{};
    float doppler = 1.0f;
    float spread = 0.0f;  // degrees
};

// One entry of the source table. Its place is reused after the source is destroyed, and the
// generation tells an old handle from the new owner.
struct SourceSlot {
    // Starts at 1 because get() treats generation 0 as an invalid handle.
    uint32_t generation = 1;
    bool alive = false;
    bool transient = false;  // made by playClipAtPoint; freed when its sound ends
    Resolved settings;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    int mainVoice = kNoVoice;  // voice playing or pausing the source's own clip
    uint32_t busyVoices = 0;   // voices owned now: a source with none has nothing to re-apply
    // Index of the next free slot, meaningful only while this slot is on the free list.
    uint32_t nextFree = kNone;
};

enum class VoiceState { Free, Playing, Paused };

// A playing channel of the pool, backed by one source object of the sound library when there is a
// device. The owner, clip and time fields have meaning only while the state is not Free.
struct Voice {
    ALuint al = 0;  // 0 in silent mode
    VoiceState state = VoiceState::Free;
    uint32_t owner = kNone;  // source slot index while busy
    bool oneShot = false;
    bool loop = false;
    std::shared_ptr<const AudioClip> clip;  // keeps the clip (and its device buffer) alive while busy
    // Fixed when the voice starts and multiplied with the source's volume; it may exceed 1.
    float volumeScale = 1.0f;
    float effectivePitch = 1.0f;  // pitch times Doppler, as last applied
    uint64_t startSerial = 0;     // orders voices by age for stealing
    double silentTime = 0.0;      // seconds into the clip, silent mode only
};

struct ClipBuffer {
    // Weak on purpose: the buffer table must not keep a clip alive, since its expiry is what tells
    // sweepBuffers() to free the device copy.
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
};

// Bad numbers turn into silence for a volume and normal speed for a pitch, because std::clamp
// would let a NaN through.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float clampPitch(float p) { return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f; }

}  // namespace

// All state of the engine. Helpers here assume that the context is already bound and that indices
// are valid; the public methods take care of both before calling them.
struct AudioEngine::Impl {
    AudioEngineConfig config;
    AudioDevice device;
    bool hasDevice = false;  // false: silent mode
    bool perSourceDistanceModel = false;
    bool hasRadius = false;
    bool hasSpatialize = false;
    bool hasStereoAngles = false;
    bool hasFloatBuffers = false;

    // Sources refer to groups by index, so the order of this list must not change. Entries are
    // only appended.
    std::vector<MixerGroup> groups;
    // Grows when no free slot is left and does not shrink. Growing moves the elements, so a
    // SourceSlot reference must not be held across allocateSlot().
    std::vector<SourceSlot> slots;
    uint32_t freeHead = kNone;
    int liveSources = 0;
    // Sized in the constructor and fixed from then on, which keeps the voice indices stored in
    // slots valid.
    std::vector<Voice> voices;
    uint64_t nextSerial = 1;
    // Device copies of clips, keyed by clip id and filled only when there is a device.
    std::unordered_map<uint64_t, ClipBuffer> buffers;

    ListenerPose listener;
    bool listenerSet = false;  // setListener has run once: `listener` is what voices were applied with
    glm::vec3 listenerRight{1.0f, 0.0f, 0.0f};
    glm::vec3 listenerUp{0.0f, 1.0f, 0.0f};
    glm::vec3 listenerForward{0.0f, 0.0f, -1.0f};

    void bind() const {
        if (hasDevice) device.makeCurrent();
    }

    // ---- groups ----
    int findGroup(std::string_view name) const {
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // Multiplies the volumes from the group up to Master; one muted group on the way silences the
    // lot. With a group at 0.5 under Master at 0.8 the result is 0.4.
    float groupGain(int group) const {
        float gain = 1.0f;
        for (int g = group; g >= 0; g = groups[static_cast<std::size_t>(g)].parent) {
            const MixerGroup& mg = groups[static_cast<std::size_t>(g)];
            if (mg.muted) return 0.0f;
            gain *= mg.volume;
        }
        return gain;
    }

    // ---- sources ----
    SourceSlot* get(SourceHandle h) {
        // A handle is good only while its slot is alive and the generation matches, so a handle to
        // a destroyed source gives null even after the slot has a new owner.
        if (h.generation == 0 || h.index >= slots.size()) return nullptr;
        SourceSlot& slot = slots[h.index];
        return slot.alive && slot.generation == h.generation ? &slot : nullptr;
    }
    const SourceSlot* get(SourceHandle h) const { return const_cast<Impl*>(this)->get(h); }

    // Turns designer settings into values the rest of the engine can use unchecked: ranges are
    // clamped, non-finite numbers replaced and the group name becomes an index. An unknown group
    // costs a warning and falls back to Master.
    Resolved resolve(const AudioSourceSettings& s) const {
        Resolved r;
        r.clip = s.clip;
        r.group = findGroup(s.mixerGroup);
        if (r.group < 0) {
            log::warning("AudioEngine: unknown mixer group '" + s.mixerGroup + "'; the source uses Master");
            r.group = kMasterGroup;
        }
        r.volume = clampVolume(s.volume);
        r.pitch = clampPitch(s.pitch);
        r.pan = std::isfinite(s.stereoPan) ? std::clamp(s.stereoPan, -1.0f, 1.0f) : 0.0f;
        r.loop = s.loop;
        r.mute = s.mute;
        r.priority = std::clamp(s.priority, 0, 256);
        r.blend = std::isfinite(s.spatialBlend) ? std::clamp(s.spatialBlend, 0.0f, 1.0f) : 0.0f;
        r.minDistance = std::isfinite(s.minDistance) ? std::max(s.minDistance, 0.01f) : 1.0f;
        // Never below the minimum distance, so a minimum of 5 with a maximum of 2 gives 5 for
        // both.
        r.maxDistance = std::isfinite(s.maxDistance) ? std::max(s.maxDistance, r.minDistance) : 500.0f;
        r.mode = s.rolloffMode;
        if (r.mode == RolloffMode::Custom) r.curve = sampleRolloffCurve(s.customRolloff);
        r.doppler = std::isfinite(s.dopplerLevel) ? std::clamp(s.dopplerLevel, 0.0f, 5.0f) : 0.0f;
        r.spread = std::isfinite(s.spread) ? std::clamp(s.spread, 0.0f, 360.0f) : 0.0f;
        return r;
    }

    // Takes the most recently freed slot, or appends one. The settings are left as they were, so
    // the caller must assign them; the generation was already advanced when the slot was freed.
    uint32_t allocateSlot() {
        uint32_t index;
        if (freeHead != kNone) {
            index = freeHead;
            freeHead = slots[index].nextFree;
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
        }
        SourceSlot& slot = slots[index];
        slot.alive = true;
        slot.transient = false;
        slot.mainVoice = kNoVoice;
        slot.position = glm::vec3(0.0f);
        slot.velocity = glm::vec3(0.0f);
        slot.nextFree = kNone;
        ++liveSources;
        return index;
    }

    // Stops every voice of the source, then puts the slot on the free list. The voices are
    // released without reclaiming, as releaseVoice() would otherwise call back here and free the
    // same slot twice.
    void freeSlot(uint32_t index) {
        SourceSlot& slot = slots[index];
        for (std::size_t v = 0; v < voices.size(); ++v)
            if (voices[v].state != VoiceState::Free && voices[v].owner == index) releaseVoice(static_cast<int>(v), false);
        slot.alive = false;
        slot.settings.clip.reset();
        // Advancing the generation makes all existing handles to this slot invalid. On wrap-round
        // it skips 0, the value that marks an invalid handle: 4294967295 is followed by 1.
        slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
        slot.nextFree = freeHead;
        freeHead = index;
        --liveSources;
    }

    // ---- clip buffers ----
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        // Returns the clip's device buffer and uploads the samples on the first request. A result
        // of 0 means failure; that is not remembered, so the next play tries the upload again.
        auto it = buffers.find(clip->id());
        if (it != buffers.end()) return it->second.buffer;
        ALenum format;
        const bool stereo = clip->channels() == 2;
        std::vector<int16_t> converted;  // only when the device lacks float buffers
        const void* data = clip->data();
        std::size_t bytes = clip->byteSize();
        if (clip->format() == SampleFormat::Int16) {
            format = stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        } else if (hasFloatBuffers) {
            format = stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
        } else {
            format = stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
            converted.resize(clip->frameCount() * static_cast<std::size_t>(clip->channels()));
            for (std::size_t i = 0; i < converted.size(); ++i) {
                // Splits the running index into frame and channel: for stereo, index 5 is frame 2,
                // channel 1.
                const float s = clip->sample(i / static_cast<std::size_t>(clip->channels()),
                                             static_cast<int>(i % static_cast<std::size_t>(clip->channels())));
                // The upper bound is one step below 1 so that the product fits an int16: 1.0
                // becomes 32767, 0.5 becomes 16384 and -1.0 becomes -32768.
                converted[i] = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 32767.0f / 32768.0f) * 32768.0f));
            }
            data = converted.data();
            bytes = converted.size() * sizeof(int16_t);
        }
        // Errors stay pending in the library until read. Clearing an old one first makes sure the
        // checks below see only what these calls caused.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            log::error("AudioEngine: no device buffer for clip '" + clip->name() + "'");
            return 0;
        }
        alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            log::error("AudioEngine: the device refused the samples of clip '" + clip->name() + "'");
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers.emplace(clip->id(), ClipBuffer{clip, buffer});
        return buffer;
    }

    // Frees the device copy of each clip that no source, voice, cache or caller holds any more.
    void sweepBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                // No voice holds the clip, and released voices detach their buffer, so the
                // device no longer references this one.
                if (hasDevice) alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ---- voices ----
    int acquireVoice(int priority) {
        // A free voice is taken at once. Otherwise the scan picks the voice with the highest
        // priority number, which is the least important, and among equals the one started first.
        // With priorities 128 (serial 5), 128 (serial 2) and 64, the victim is serial 2. Paused
        // voices can be taken too.
        int victim = kNoVoice;
        for (std::size_t v = 0; v < voices.size(); ++v) {
            const Voice& voice = voices[v];
            if (voice.state == VoiceState::Free) return static_cast<int>(v);
            if (victim == kNoVoice) {
                victim = static_cast<int>(v);
                continue;
            }
            const Voice& best = voices[static_cast<std::size_t>(victim)];
            const int p = slots[voice.owner].settings.priority;
            const int bestP = slots[best.owner].settings.priority;
            if (p > bestP || (p == bestP && voice.startSerial < best.startSerial)) victim = static_cast<int>(v);
        }
        if (victim == kNoVoice) return kNoVoice;
        // Refuses to steal from a more important sound. Against a victim at 128, a request at 128
        // succeeds while one at 200 gets nothing.
        if (slots[voices[static_cast<std::size_t>(victim)].owner].settings.priority < priority) return kNoVoice;
        // Reclaiming is on, so a play-at-point source that loses its voice to the new sound also
        // gives up its slot.
        releaseVoice(victim, true);
        return victim;
    }

    /// Stops the voice and returns it to the pool. With `reclaimTransient`, a play-at-point
    /// source loses its slot together with its only voice.
    void releaseVoice(int index, bool reclaimTransient) {
        Voice& voice = voices[static_cast<std::size_t>(index)];
        if (voice.state == VoiceState::Free) return;
        if (hasDevice) {
            // Stopping comes before detaching, because the library rejects a buffer change on a
            // playing source. Detaching is what later allows the buffer to be deleted.
            alSourceStop(voice.al);
            alSourcei(voice.al, AL_BUFFER, 0);
        }
        // The owner is saved before the voice is cleared, since it is still needed to update the
        // slot's count and main voice.
        const uint32_t owner = voice.owner;
        voice.state = VoiceState::Free;
        voice.owner = kNone;
        voice.clip.reset();
        SourceSlot& slot = slots[owner];
        --slot.busyVoices;
        if (slot.mainVoice == index) {
            slot.mainVoice = kNoVoice;
            if (reclaimTransient && slot.transient) freeSlot(owner);
        }
    }

    // Only a playing voice can finish; a paused one keeps its place for as long as it stays
    // paused. With a device the library's state decides, in silent mode the simulated time against
    // the clip's length.
    bool voiceFinished(const Voice& voice) const {
        if (voice.state != VoiceState::Playing) return false;
        if (!hasDevice) return !voice.loop && voice.silentTime >= voice.clip->durationSeconds();
        ALint state = AL_STOPPED;
        alGetSourcei(voice.al, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED || state == AL_INITIAL;
    }

    /// Starts `clip` on a fresh voice for the source; kNoVoice when none could be had.
    int startVoice(uint32_t owner, const std::shared_ptr<const AudioClip>& clip, bool oneShot, float volumeScale) {
        // The buffer is fetched before a voice is acquired, so a clip the device refuses does not
        // cost another sound its voice.
        const ALuint buffer = hasDevice ? bufferFor(clip) : 0;
        if (hasDevice && buffer == 0) return kNoVoice;
        const int index = acquireVoice(slots[owner].settings.priority);
        if (index == kNoVoice) return kNoVoice;
        Voice& voice = voices[static_cast<std::size_t>(index)];
        voice.state = VoiceState::Playing;
        voice.owner = owner;
        // Every start is matched by the decrement in releaseVoice(), which keeps the count exact
        // for applyOwnedVoices().
        ++slots[owner].busyVoices;
        voice.oneShot = oneShot;
        voice.clip = clip;
        voice.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
        voice.startSerial = nextSerial++;
        voice.silentTime = 0.0;
        if (hasDevice) alSourcei(voice.al, AL_BUFFER, static_cast<ALint>(buffer));
        // Applied between attaching the buffer and starting, so the first mixed block already has
        // the right gain, pitch and position. It reads the owner and clip set above.
        applyVoice(index);
        if (hasDevice) alSourcePlay(voice.al);
        return index;
    }

    // Expresses a world direction in the listener's own axes. Forward is negated because the
    // listener looks along -z there: a source straight ahead gives (0, 0, -1).
    glm::vec3 toListenerSpace(glm::vec3 worldDirection) const {
        return {glm::dot(worldDirection, listenerRight), glm::dot(worldDirection, listenerUp),
                -glm::dot(worldDirection, listenerForward)};
    }

    /// Pushes the source's settings, the group volumes and the listener-relative effects to
    /// the voice. Called whenever one of them changes, so a rendered block always reflects
    /// the latest calls.
    void applyVoice(int index) {
        Voice& voice = voices[static_cast<std::size_t>(index)];
        const SourceSlot& src = slots[voice.owner];
        const Resolved& s = src.settings;
        // A one-shot ignores the source's loop flag, so it ends by itself and its voice returns to
        // the pool.
        voice.loop = !voice.oneShot && s.loop;

        // Muting only brings the gain to zero; the voice keeps running, and unmuting resumes the
        // sound where it would have been. Otherwise the factors multiply: volume 0.5, scale 1 and
        // group gain 0.4 give 0.2.
        float gain = s.mute ? 0.0f : s.volume * voice.volumeScale * groupGain(s.group);
        float pitch = s.pitch;
        const float blend = s.blend;
        const glm::vec3 rel = src.position - listener.position;
        const float distance = glm::length(rel);
        // Doppler grows with the 3D share: a level of 1 at blend 0.5 acts as 0.5, and a purely 2D
        // source gets none.
        if (blend > 0.0f)
            pitch *= dopplerFactor(listener.position, listener.velocity, src.position, src.velocity, s.doppler * blend,
                                   config.speedOfSound);
        pitch = clampPitch(pitch);
        // Stored before the silent-mode return because update() advances the simulated time with
        // it.
        voice.effectivePitch = pitch;
        if (!hasDevice) return;

        const ALuint al = voice.al;
        // The device attenuates exactly (per mixed block) when the law is one it knows and
        // the source is fully 3D; otherwise the engine computes gain and direction here
        // and places the voice one metre from the listener with distance effects off.
        const bool deviceDistance =
            blend >= 1.0f && (s.mode == RolloffMode::Logarithmic || (s.mode == RolloffMode::Linear && perSourceDistanceModel));
        float radius = 0.0f;
        // Spread becomes the radius of a sphere around the voice. A spread of 90 degrees has a
        // half angle of 45 and a sine of about 0.707, so at 10 m the radius is about 7.07 on the
        // device path. On the other path the voice sits one metre away, so the sine is scaled by
        // the blend alone. Values above 180 count as 180.
        const float halfSpread = std::min(s.spread, 180.0f) * 0.5f * (std::numbers::pi_v<float> / 180.0f);
        if (deviceDistance) {
            alSourcei(al, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(al, AL_POSITION, src.position.x, src.position.y, src.position.z);
            alSourcef(al, AL_REFERENCE_DISTANCE, s.minDistance);
            alSourcef(al, AL_MAX_DISTANCE, s.maxDistance);
            alSourcef(al, AL_ROLLOFF_FACTOR, 1.0f);
            if (perSourceDistanceModel)
                alSourcei(al, AL_DISTANCE_MODEL,
                          s.mode == RolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
            radius = distance * std::sin(halfSpread);
        } else {
            // A 2D source takes its direction from the pan alone; any 3D share then turns it
            // towards the real one.
            glm::vec3 dir = panDirection(s.pan);
            if (blend > 0.0f) {
                // Too close to the listener there is no usable direction, so the sound is placed
                // straight ahead instead of dividing by almost zero.
                const glm::vec3 local = distance > 1e-4f ? toListenerSpace(rel / distance) : glm::vec3(0.0f, 0.0f, -1.0f);
                // Only the 3D share fades with distance: a blend of 0.5 and a roll-off gain of 0.2
                // give 0.5 + 0.5 * 0.2 = 0.6.
                gain *= (1.0f - blend) + blend * rolloffGain(s.mode, distance, s.minDistance, s.maxDistance, s.curve);
                dir = dir * (1.0f - blend) + local * blend;
                const float length = glm::length(dir);
                // Mixing two unit vectors shortens the result, and opposite ones can cancel out,
                // so it is normalised again with straight ahead as the fallback.
                dir = length > 1e-4f ? dir / length : glm::vec3(0.0f, 0.0f, -1.0f);
                radius = std::sin(halfSpread) * blend;
            }
            // The position is already in listener space, so it is marked relative, and a roll-off
            // factor of zero keeps the device from attenuating a second time.
            alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(al, AL_POSITION, dir.x, dir.y, dir.z);
            alSourcef(al, AL_ROLLOFF_FACTOR, 0.0f);
        }
        if (hasRadius) alSourcef(al, AL_SOURCE_RADIUS, radius);
        alSource3f(al, AL_VELOCITY, 0.0f, 0.0f, 0.0f);  // Doppler is in the pitch
        alSourcef(al, AL_GAIN, gain);
        alSourcef(al, AL_PITCH, pitch);
        alSourcei(al, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
        if (voice.clip && voice.clip->channels() == 2) {
            if (hasSpatialize) alSourcei(al, AL_SOURCE_SPATIALIZE_SOFT, blend > 0.0f ? AL_TRUE : AL_FALSE);
            if (hasStereoAngles) {
                // Pan moves both channels together towards one side (a balance control).
                constexpr float kSide = std::numbers::pi_v<float> / 2.0f;
                constexpr float kHalfWidth = std::numbers::pi_v<float> / 6.0f;
                const float p = s.pan;
                const float target = p >= 0.0f ? -kSide : kSide;
                const float t = std::abs(p);
                // Angles are in radians, positive to the left. Centred, the channels sit at +30
                // and -30 degrees; at pan 0.5 they move to -30 and -60, and at pan 1 both reach
                // -90, fully right.
                const ALfloat angles[2] = {kHalfWidth + (target - kHalfWidth) * t, -kHalfWidth + (target + kHalfWidth) * t};
                alSourcefv(al, AL_STEREO_ANGLES, angles);
            }
        }
    }

    void applyOwnedVoices(uint32_t owner) {
        // busyVoices counts them exactly, so the search stops at the last one (and a silent
        // source that moves, the common case, searches nothing).
        const SourceSlot& slot = slots[owner];
        // The main-voice test matters: a single busy voice may also be a one-shot, which has to be
        // found by the search below.
        if (slot.busyVoices == 1 && slot.mainVoice != kNoVoice) {  // most sources: just their main voice
            applyVoice(slot.mainVoice);
            return;
        }
        uint32_t left = slot.busyVoices;
        for (std::size_t v = 0; v < voices.size() && left > 0; ++v) {
            if (voices[v].state == VoiceState::Free || voices[v].owner != owner) continue;
            applyVoice(static_cast<int>(v));
            --left;
        }
    }
    void applyAllVoices() {
        for (std::size_t v = 0; v < voices.size(); ++v)
            if (voices[v].state != VoiceState::Free) applyVoice(static_cast<int>(v));
    }

    // Acts only on the matching state, so pausing twice or unpausing a voice that already plays
    // changes nothing.
    void setVoicePaused(Voice& voice, bool paused) {
        if (paused && voice.state == VoiceState::Playing) {
            voice.state = VoiceState::Paused;
            if (hasDevice) alSourcePause(voice.al);
        } else if (!paused && voice.state == VoiceState::Paused) {
            voice.state = VoiceState::Playing;
            if (hasDevice) alSourcePlay(voice.al);
        }
    }

    void openOutput() {
        bool opened = false;
        // Whatever goes wrong while opening, the engine carries on in silent mode; a missing sound
        // device is logged, not treated as a failure.
        if (config.output == AudioOutput::Device) opened = device.openDefault();
        else if (config.output == AudioOutput::Loopback)
            opened = device.openLoopback(config.loopbackSampleRate, config.loopbackSampleType);
        if (config.output == AudioOutput::Silent) {
            log::info("AudioEngine: silent output; sounds are tracked but not heard");
        } else if (!opened) {
            log::info(std::string("AudioEngine: ") + device.failure() + "; sound is off (silent output)");
        }
        hasDevice = opened;
        if (!hasDevice) return;

        // Extension queries need a current context, which opening the device has just bound. Each
        // missing extension has a fallback or is left out: without per-source distance models, for
        // instance, linear roll-off is computed by the engine.
        perSourceDistanceModel = alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE;
        hasRadius = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS") == AL_TRUE;
        hasSpatialize = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
        hasStereoAngles = alIsExtensionPresent("AL_EXT_STEREO_ANGLES") == AL_TRUE;
        hasFloatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
        if (perSourceDistanceModel) alEnable(AL_SOURCE_DISTANCE_MODEL);
        // Covers fully 3D logarithmic sources when the model cannot be set per source;
        // applyVoice() sends other laws to the device only when it can.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alDopplerFactor(0.0f);  // the engine applies Doppler per source, in the pitch
    }
};

AudioEngine::AudioEngine(const AudioEngineConfig& config) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.config = config;
    m.config.voiceCount = std::clamp(config.voiceCount, 1, 128);
    m.openOutput();

    // Master has to come first: its index is kMasterGroup, the parent of the next two and the
    // fallback for unknown names.
    m.groups.push_back({"Master", -1, 1.0f, false});
    m.groups.push_back({"Music", kMasterGroup, 1.0f, false});
    m.groups.push_back({"SFX", kMasterGroup, 1.0f, false});

    m.voices.resize(static_cast<std::size_t>(m.config.voiceCount));
    if (m.hasDevice) {
        alGetError();
        std::size_t made = 0;
        // A device may offer fewer sources than asked for. The loop stops at the first refusal and
        // the pool shrinks to what was made; with none at all, starting a sound simply gets no
        // voice.
        for (; made < m.voices.size(); ++made) {
            alGenSources(1, &m.voices[made].al);
            if (alGetError() != AL_NO_ERROR) break;
        }
        if (made < m.voices.size()) {
            log::info("AudioEngine: the device gives " + std::to_string(made) + " of " +
                      std::to_string(m.voices.size()) + " voices");
            m.voices.resize(made);
        }
    }
    // listenerSet is still false, so this first call gets past the unchanged-pose check and gives
    // the device a defined position and orientation.
    setListener(ListenerPose{});
}

AudioEngine::~AudioEngine() {
    Impl& m = *impl_;
    m.bind();
    // Voices are stopped and detached first, since the library refuses to delete a buffer that is
    // still attached to a source. The context is still open here: the device member closes only
    // when impl_ is destroyed, after this body.
    for (std::size_t v = 0; v < m.voices.size(); ++v) m.releaseVoice(static_cast<int>(v), false);
    for (SourceSlot& slot : m.slots) slot.settings.clip.reset();
    if (m.hasDevice) {
        for (Voice& voice : m.voices) alDeleteSources(1, &voice.al);
        for (auto& [id, entry] : m.buffers) alDeleteBuffers(1, &entry.buffer);
    }
}

AudioOutput AudioEngine::output() const { return impl_->hasDevice ? impl_->device.output() : AudioOutput::Silent; }
int AudioEngine::sampleRate() const { return impl_->hasDevice ? impl_->device.sampleRate() : 0; }

// Gives an empty span unless the engine runs on a loopback device.
std::span<const float> AudioEngine::renderSamples(int frames) {
    impl_->bind();
    return impl_->device.render(frames);
}

void AudioEngine::update(float dtSeconds) {
    Impl& m = *impl_;
    m.bind();
    // A negative or non-finite step counts as zero, so the simulated clock cannot run backwards.
    const double dt = std::isfinite(dtSeconds) ? std::max(dtSeconds, 0.0f) : 0.0;
    for (std::size_t v = 0; v < m.voices.size(); ++v) {
        Voice& voice = m.voices[v];
        if (voice.state == VoiceState::Playing && !m.hasDevice) {
            // Time is counted in seconds of the clip, so pitch speeds it up: 0.1 s at pitch 2
            // advances 0.2 s. A looping 1 s clip that reaches 1.05 wraps to 0.05.
            voice.silentTime += dt * voice.effectivePitch;
            if (voice.loop) voice.silentTime = std::fmod(voice.silentTime, voice.clip->durationSeconds());
        }
        // Reclaiming here is how a play-at-point source disappears once its sound has ended.
        if (m.voiceFinished(voice)) m.releaseVoice(static_cast<int>(v), true);
    }
    // Swept after the voices are released, so a clip whose last holder was one of them loses its
    // buffer in the same update.
    m.sweepBuffers();
}

// ---- mixer groups ----

bool AudioEngine::addMixerGroup(std::string_view name, std::string_view parent) {
    Impl& m = *impl_;
    if (name.empty() || m.findGroup(name) >= 0) {
        log::warning("AudioEngine: mixer group '" + std::string(name) + "' already exists or has no name");
        return false;
    }
    // The parent must already exist, which is what rules out cycles in the group tree.
    const int parentIndex = m.findGroup(parent);
    if (parentIndex < 0) {
        log::warning("AudioEngine: mixer group '" + std::string(name) + "': unknown parent '" + std::string(parent) + "'");
        return false;
    }
    m.groups.push_back({std::string(name), parentIndex, 1.0f, false});
    return true;
}

bool AudioEngine::setGroupVolume(std::string_view name, float volume) {
    Impl& m = *impl_;
    const int g = m.findGroup(name);
    if (g < 0) {
        log::warning("AudioEngine: setGroupVolume: unknown mixer group '" + std::string(name) + "'");
        return false;
    }
    m.groups[static_cast<std::size_t>(g)].volume = clampVolume(volume);
    m.bind();
    // Every busy voice is refreshed, not just those of this group, because groups below it inherit
    // the change.
    m.applyAllVoices();
    return true;
}

float AudioEngine::groupVolume(std::string_view name) const {
    const int g = impl_->findGroup(name);
    return g < 0 ? 0.0f : impl_->groups[static_cast<std::size_t>(g)].volume;
}

bool AudioEngine::hasMixerGroup(std::string_view name) const { return impl_->findGroup(name) >= 0; }

bool AudioEngine::groupMuted(std::string_view name) const {
    const int g = impl_->findGroup(name);
    return g >= 0 && impl_->groups[static_cast<std::size_t>(g)].muted;
}

bool AudioEngine::setGroupMuted(std::string_view name, bool muted) {
    Impl& m = *impl_;
    const int g = m.findGroup(name);
    if (g < 0) {
        log::warning("AudioEngine: setGroupMuted: unknown mixer group '" + std::string(name) + "'");
        return false;
    }
    m.groups[static_cast<std::size_t>(g)].muted = muted;
    m.bind();
    m.applyAllVoices();
    return true;
}

// ---- listener ----

void AudioEngine::setListener(const ListenerPose& pose) {
    Impl& m = *impl_;
    // The listener is set every frame, and re-applying every playing voice costs a dozen device
    // calls each: a listener that did not move changes nothing.
    const ListenerPose& old = m.listener;
    if (m.listenerSet && pose.position == old.position && pose.forward == old.forward && pose.up == old.up &&
        pose.velocity == old.velocity)
        return;
    m.listenerSet = true;
    // Stored before the voices are re-applied, as applyVoice() takes position and velocity from
    // here and the direction axes from the three vectors below.
    m.listener = pose;
    glm::vec3 forward = glm::length(pose.forward) > 1e-6f ? glm::normalize(pose.forward) : glm::vec3(0.0f, 0.0f, -1.0f);
    glm::vec3 right = glm::cross(forward, pose.up);
    if (glm::length(right) < 1e-6f) right = glm::cross(forward, glm::vec3(0.0f, 0.0f, 1.0f));  // `up` along `forward`
    right = glm::normalize(right);
    m.listenerForward = forward;
    m.listenerRight = right;
    // Recomputed from the other two so that the three axes are perpendicular even if the given
    // `up` leans. A forward of (0, 0, -1) with up (0, 1, 0) gives right (1, 0, 0) and the same up.
    m.listenerUp = glm::cross(right, forward);
    if (!m.hasDevice) {
        // Silent voices still need it: listener movement changes the Doppler pitch, and with it
        // how fast their time advances.
        m.applyAllVoices();
        return;
    }
    m.bind();
    const ALfloat orientation[6] = {forward.x, forward.y, forward.z, m.listenerUp.x, m.listenerUp.y, m.listenerUp.z};
    alListener3f(AL_POSITION, pose.position.x, pose.position.y, pose.position.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    m.applyAllVoices();
}

const ListenerPose& AudioEngine::listener() const { return impl_->listener; }

// ---- sources ----

SourceHandle AudioEngine::createSource(const AudioSourceSettings& settings) {
    Impl& m = *impl_;
    const uint32_t index = m.allocateSlot();
    // Nothing sounds yet; a voice is taken only by play() or playOneShot().
    m.slots[index].settings = m.resolve(settings);
    return {index, m.slots[index].generation};
}

void AudioEngine::destroySource(SourceHandle source) {
    Impl& m = *impl_;
    if (!m.get(source)) return;
    m.bind();
    m.freeSlot(source.index);
}

bool AudioEngine::isValid(SourceHandle source) const { return impl_->get(source) != nullptr; }

// Restarts the source's own clip from the beginning; one-shots already running on the source go
// on.
void AudioEngine::play(SourceHandle source) {
    Impl& m = *impl_;
    SourceSlot* slot = m.get(source);
    if (!slot) return;
    if (!slot->settings.clip) {
        log::warning("AudioEngine: play() on a source without a clip");
        return;
    }
    m.bind();
    // Releasing first returns the voice to the pool, so a restart finds a free one even when all
    // others are busy.
    if (slot->mainVoice != kNoVoice) m.releaseVoice(slot->mainVoice, false);
    const std::shared_ptr<const AudioClip> clip = slot->settings.clip;
    const int voice = m.startVoice(source.index, clip, false, 1.0f);
    // Also stores kNoVoice when the start failed, so the source then correctly counts as not
    // playing.
    m.slots[source.index].mainVoice = voice;
}

// Covers all voices of the source, one-shots included. Unpausing likewise resumes them all but
// does not start a source that was stopped.
void AudioEngine::pause(SourceHandle source) {
    Impl& m = *impl_;
    if (!m.get(source)) return;
    m.bind();
    for (Voice& voice : m.voices)
        if (voice.state != VoiceState::Free && voice.owner == source.index) m.setVoicePaused(voice, true);
}

void AudioEngine::unpause(SourceHandle source) {
    Impl& m = *impl_;
    if (!m.get(source)) return;
    m.bind();
    for (Voice& voice : m.voices)
        if (voice.state != VoiceState::Free && voice.owner == source.index) m.setVoicePaused(voice, false);
}

void AudioEngine::stop(SourceHandle source) {
    Impl& m = *impl_;
    if (!m.get(source)) return;
    m.bind();
    // Releases one-shots as well as the main voice; the source itself stays valid and can be
    // played again.
    for (std::size_t v = 0; v < m.voices.size(); ++v)
        if (m.voices[v].state != VoiceState::Free && m.voices[v].owner == source.index)
            m.releaseVoice(static_cast<int>(v), false);
}

void AudioEngine::playOneShot(SourceHandle source, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    Impl& m = *impl_;
    if (!m.get(source)) return;
    if (!clip) {
        log::warning("AudioEngine: playOneShot() without a clip");
        return;
    }
    m.bind();
    // The voice is not recorded as the main one, so one-shots can overlap and isPlaying() and
    // playbackTime() ignore them. They still follow the source's position, volume and pitch.
    m.startVoice(source.index, clip, true, volumeScale);
}

bool AudioEngine::isPlaying(SourceHandle source) const {
    const Impl& m = *impl_;
    const SourceSlot* slot = m.get(source);
    if (!slot || slot->mainVoice == kNoVoice) return false;
    m.bind();
    const Voice& voice = m.voices[static_cast<std::size_t>(slot->mainVoice)];
    // The extra check covers the time between updates, when a sound has ended but its voice has
    // not been released yet. A paused source counts as not playing.
    return voice.state == VoiceState::Playing && !m.voiceFinished(voice);
}

float AudioEngine::playbackTime(SourceHandle source) const {
    const Impl& m = *impl_;
    const SourceSlot* slot = m.get(source);
    if (!slot || slot->mainVoice == kNoVoice) return 0.0f;
    const Voice& voice = m.voices[static_cast<std::size_t>(slot->mainVoice)];
    // Limited to the clip's length, because a finished voice may have run past it before it is
    // released.
    if (!m.hasDevice) return static_cast<float>(std::min(voice.silentTime, static_cast<double>(voice.clip->durationSeconds())));
    m.bind();
    ALfloat seconds = 0.0f;
    alGetSourcef(voice.al, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioEngine::playClipAtPoint(std::shared_ptr<const AudioClip> clip, glm::vec3 position, float volume) {
    // Fully 3D, inverse-distance roll-off from 1 m, in the effects group. The copy holds no
    // heap memory (short group name, no curve), so this stays allocation-free.
    AudioSourceSettings settings;
    settings.spatialBlend = 1.0f;
    settings.volume = volume;
    playClipAtPoint(std::move(clip), position, settings);
}

void AudioEngine::playClipAtPoint(std::shared_ptr<const AudioClip> clip, glm::vec3 position,
                                  const AudioSourceSettings& settings) {
    Impl& m = *impl_;
    if (!clip) {
        log::warning("AudioEngine: playClipAtPoint() without a clip");
        return;
    }
    Resolved r = m.resolve(settings);
    // The slot reference is taken only after this call, which may move the table. The settings are
    // resolved beforehand into a local value.
    const uint32_t index = m.allocateSlot();
    SourceSlot& slot = m.slots[index];
    slot.transient = true;
    slot.settings = std::move(r);
    slot.settings.clip = clip;
    slot.settings.loop = false;  // it would never end, so never be reclaimed
    slot.position = position;
    m.bind();
    slot.mainVoice = m.startVoice(index, clip, false, 1.0f);
    // Without a voice there is nothing whose end would reclaim the slot in update(), so it is
    // given back right away.
    if (m.slots[index].mainVoice == kNoVoice) m.freeSlot(index);
}

void AudioEngine::setPosition(SourceHandle source, glm::vec3 position) {
    Impl& m = *impl_;
    SourceSlot* slot = m.get(source);
    if (!slot) return;
    // Stored even when nothing plays: the next voice to start reads it from the slot. The early
    // return saves binding the context for silent sources.
    slot->position = position;
    if (slot->busyVoices == 0) return;
    m.bind();
    m.applyOwnedVoices(source.index);
}

void AudioEngine::setVelocity(SourceHandle source, glm::vec3 velocity) {
    Impl& m = *impl_;
    SourceSlot* slot = m.get(source);
    if (!slot) return;
    slot->velocity = velocity;
    if (slot->busyVoices == 0) return;
    m.bind();
    m.applyOwnedVoices(source.index);
}

// Sets both before applying, so a moving source is pushed to its voices once per call instead of
// twice.
void AudioEngine::setPositionAndVelocity(SourceHandle source, glm::vec3 position, glm::vec3 velocity) {
    Impl& m = *impl_;
    SourceSlot* slot = m.get(source);
    if (!slot) return;
    slot->position = position;
    slot->velocity = velocity;
    if (slot->busyVoices == 0) return;
    m.bind();
    m.applyOwnedVoices(source.index);
}

glm::vec3 AudioEngine::position(SourceHandle source) const {
    const SourceSlot* slot = impl_->get(source);
    return slot ? slot->position : glm::vec3(0.0f);
}

void AudioEngine::setSettings(SourceHandle source, const AudioSourceSettings& settings) {
    Impl& m = *impl_;
    SourceSlot* slot = m.get(source);
    if (!slot) return;
    m.bind();
    // A different clip ends the main voice and play() has to be called again; with the same clip
    // the sound continues under the new settings. One-shots hold their own clip and carry on
    // either way.
    if (slot->settings.clip != settings.clip && slot->mainVoice != kNoVoice) m.releaseVoice(slot->mainVoice, false);
    m.slots[source.index].settings = m.resolve(settings);
    m.applyOwnedVoices(source.index);
}

void AudioEngine::setClip(SourceHandle source, std::shared_ptr<const AudioClip> clip) {
    Impl& m = *impl_;
    SourceSlot* slot = m.get(source);
    // Setting the clip it already has is a no-op, so the sound is not interrupted.
    if (!slot || slot->settings.clip == clip) return;
    m.bind();
    if (slot->mainVoice != kNoVoice) m.releaseVoice(slot->mainVoice, false);
    slot->settings.clip = std::move(clip);
}

void AudioEngine::setVolume(SourceHandle source, float volume) {
    Impl& m = *impl_;
    if (SourceSlot* slot = m.get(source)) {
        slot->settings.volume = clampVolume(volume);
        m.bind();
        m.applyOwnedVoices(source.index);
    }
}

void AudioEngine::setPitch(SourceHandle source, float pitch) {
    Impl& m = *impl_;
    if (SourceSlot* slot = m.get(source)) {
        slot->settings.pitch = clampPitch(pitch);
        m.bind();
        m.applyOwnedVoices(source.index);
    }
}

void AudioEngine::setLoop(SourceHandle source, bool loop) {
    Impl& m = *impl_;
    if (SourceSlot* slot = m.get(source)) {
        // Takes effect on the playing main voice too: switching the loop off lets the current pass
        // run to its end.
        slot->settings.loop = loop;
        m.bind();
        m.applyOwnedVoices(source.index);
    }
}

void AudioEngine::setMute(SourceHandle source, bool mute) {
    Impl& m = *impl_;
    if (SourceSlot* slot = m.get(source)) {
        slot->settings.mute = mute;
        m.bind();
        m.applyOwnedVoices(source.index);
    }
}

void AudioEngine::setStereoPan(SourceHandle source, float pan) {
    Impl& m = *impl_;
    if (SourceSlot* slot = m.get(source)) {
        slot->settings.pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
        m.bind();
        m.applyOwnedVoices(source.index);
    }
}

std::shared_ptr<const AudioClip> AudioEngine::clip(SourceHandle source) const {
    const SourceSlot* slot = impl_->get(source);
    return slot ? slot->settings.clip : nullptr;
}

float AudioEngine::volume(SourceHandle source) const {
    const SourceSlot* slot = impl_->get(source);
    return slot ? slot->settings.volume : 0.0f;
}

float AudioEngine::pitch(SourceHandle source) const {
    const SourceSlot* slot = impl_->get(source);
    return slot ? slot->settings.pitch : 1.0f;
}

// Play-at-point sources lose their slots along with their voices; sources made by createSource()
// stay valid.
void AudioEngine::stopAll() {
    Impl& m = *impl_;
    m.bind();
    for (std::size_t v = 0; v < m.voices.size(); ++v) m.releaseVoice(static_cast<int>(v), true);
}

AudioStats AudioEngine::stats() const {
    const Impl& m = *impl_;
    AudioStats s;
    s.voices = static_cast<int>(m.voices.size());
    for (const Voice& voice : m.voices)
        if (voice.state != VoiceState::Free) ++s.busyVoices;
    s.sources = m.liveSources;
    // Counts free slots too, so it shows the largest number of sources that have existed at once,
    // while `sources` counts those alive now. Likewise, clipBuffers includes expired clips until
    // the next update() sweeps them.
    s.sourceSlots = static_cast<int>(m.slots.size());
    s.clipBuffers = static_cast<int>(m.buffers.size());
    return s;
}

}  // namespace engine::audio

/*
 * Ties a scene component to one engine source: the component keeps its own copy of the settings,
 * and a handle names the engine's counterpart. onCreate() makes the source from those fields,
 * enabling registers and places it, disabling stops it and destroying frees it. Setters write the
 * field first and forward it only if a source exists, so values set earlier reach the engine
 * through settings() in onCreate(). Positions pass through toEngineSpace(), either just before a
 * sound starts or in follow(), which also derives the velocity.
 */
#include "engine/audio/AudioSource.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::audio {

namespace {
}  // namespace

// ---- lifecycle ------------------------------------------------------------------------

void AudioSource::onCreate() {
    system_ = &world().getOrAddSystem<AudioSystem>();
    handle_ = system_->engine().createSource(settings());
}

void AudioSource::onEnable() {
    if (!system_) return;
    system_->addSource(*this);
    // Forgets the pose from before a disable, so distance covered meanwhile is not turned into
    // velocity. It also makes follow() push the position unconditionally with zero velocity,
    // leaving its 0.0f time step unused.
    poseKnown_ = false;
    follow(system_->engine(), 0.0f);
    if (playOnEnable_) {
        // Goes straight to the engine because follow() has just placed the source.
        if (clip_) system_->engine().play(handle_);
        else log::warning("AudioSource on '" + sceneObject().path() + "': playOnEnable without a clip");
    }
}

void AudioSource::onDisable() {
    if (!system_) return;
    system_->removeSource(*this);
    // The source survives with its handle, so enabling again reuses it.
    system_->engine().stop(handle_);
}

void AudioSource::onDestroy() {
    if (!system_) return;
    system_->engine().destroySource(handle_);
    // With a null handle liveEngine() returns null, so later setters only store their field and
    // isPlaying() is false.
    handle_ = {};
}

AudioEngine* AudioSource::liveEngine() const { return system_ && !handle_.isNull() ? &system_->engine() : nullptr; }

// Guards the calls that start or resume sound. A true result also means liveEngine() is not null,
// which lets callers dereference it unchecked.
bool AudioSource::canPlay(const char* operation) const {
    if (liveEngine() && isActiveAndEnabled()) return true;
    log::warning("AudioSource on '" + sceneObject().path() + "': " + operation +
                 "() needs the component enabled on an active object");
    return false;
}

// ---- playback -------------------------------------------------------------------------

void AudioSource::play() {
    if (!canPlay("play")) return;
    placeNow(*liveEngine());
    liveEngine()->play(handle_);
}

void AudioSource::pause() {
    // Unlike play(), this needs no enabled component: without an engine source it does nothing and
    // logs nothing.
    if (AudioEngine* engine = liveEngine()) engine->pause(handle_);
}

void AudioSource::unpause() {
    if (!canPlay("unpause")) return;
    liveEngine()->unpause(handle_);
}

void AudioSource::stop() {
    if (AudioEngine* engine = liveEngine()) engine->stop(handle_);
}

void AudioSource::playOneShot(AudioClipRef clip, float volumeScale) {
    if (!canPlay("playOneShot")) return;
    placeNow(*liveEngine());
    liveEngine()->playOneShot(handle_, std::move(clip), volumeScale);
}

bool AudioSource::isPlaying() const {
    const AudioEngine* engine = liveEngine();
    return engine && engine->isPlaying(handle_);
}

float AudioSource::time() const {
    const AudioEngine* engine = liveEngine();
    return engine ? engine->playbackTime(handle_) : 0.0f;
}

void AudioSource::playClipAtPoint(AudioClipRef clip, const glm::vec3& position, float volume) {
    World* world = World::current();
    if (!world) {
        log::warning("AudioSource::playClipAtPoint: no world to play in");
        return;
    }
    // The sound gets a temporary engine source, so it does not depend on any component staying
    // alive.
    world->getOrAddSystem<AudioSystem>().engine().playClipAtPoint(std::move(clip), AudioSystem::toEngineSpace(position),
                                                                  volume);
}

void AudioSource::placeNow(AudioEngine& engine) {
    // Moved earlier this frame: the sound starts where the object is now. The velocity is
    // left to the frame's follow(), which sees the whole frame's movement.
    engine.setPosition(handle_, AudioSystem::toEngineSpace(transform().position()));
}

void AudioSource::follow(AudioEngine& engine, float dtSeconds) {
    const glm::vec3 position = AudioSystem::toEngineSpace(transform().position());
    // The first call after enabling has no earlier position to measure from, so velocity is zero.
    // The test below compares velocity as well as position: an object that halts repeats its
    // position while its velocity drops, and the engine must still be told.
    const glm::vec3 velocity = poseKnown_ ? AudioSystem::frameVelocity(lastPosition_, position, dtSeconds) : glm::vec3(0.0f);
    // The engine re-applies a source's voices on every change; skip the unchanged ones.
    if (!poseKnown_ || position != lastPosition_ || velocity != lastVelocity_)
        engine.setPositionAndVelocity(handle_, position, velocity);
    lastPosition_ = position;
    lastVelocity_ = velocity;
    poseKnown_ = true;
}

// ---- settings -------------------------------------------------------------------------

AudioSourceSettings AudioSource::settings() const {
    AudioSourceSettings s;
    s.clip = clip_;
    s.mixerGroup = mixerGroup_.name;
    s.volume = volume_;
    s.pitch = pitch_;
    s.stereoPan = stereoPan_;
    s.loop = loop_;
    s.mute = mute_;
    s.priority = priority_;
    s.spatialBlend = spatialBlend_;
    s.minDistance = minDistance_;
    s.maxDistance = maxDistance_;
    s.rolloffMode = rolloffMode_;
    s.customRolloff = customRolloff_;
    s.dopplerLevel = dopplerLevel_;
    s.spread = spread_;
    return s;
}

// Mirrors settings() field by field; a setting added to one must be added to the other, or a round
// trip loses it.
void AudioSource::setSettings(const AudioSourceSettings& s) {
    clip_ = s.clip;
    mixerGroup_.name = s.mixerGroup;
    volume_ = s.volume;
    pitch_ = s.pitch;
    stereoPan_ = s.stereoPan;
    loop_ = s.loop;
    mute_ = s.mute;
    priority_ = s.priority;
    spatialBlend_ = s.spatialBlend;
    minDistance_ = s.minDistance;
    maxDistance_ = s.maxDistance;
    rolloffMode_ = s.rolloffMode;
    customRolloff_ = s.customRolloff;
    dopplerLevel_ = s.dopplerLevel;
    spread_ = s.spread;
    if (AudioEngine* engine = liveEngine()) {
        engine->setSettings(handle_, s);
        if (!engine->hasMixerGroup(mixerGroup_.name)) mixerGroup_.name = "Master";  // as the engine resolved it
    }
}

void AudioSource::setClip(AudioClipRef clip) {
    clip_ = std::move(clip);
    // Passes clip_ because the parameter has just been moved from.
    if (AudioEngine* engine = liveEngine()) engine->setClip(handle_, clip_);
}

void AudioSource::setVolume(float volume) {
    volume_ = volume;
    if (AudioEngine* engine = liveEngine()) engine->setVolume(handle_, volume);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    if (AudioEngine* engine = liveEngine()) engine->setPitch(handle_, pitch);
}

void AudioSource::setStereoPan(float pan) {
    stereoPan_ = pan;
    if (AudioEngine* engine = liveEngine()) engine->setStereoPan(handle_, pan);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (AudioEngine* engine = liveEngine()) engine->setLoop(handle_, loop);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (AudioEngine* engine = liveEngine()) engine->setMute(handle_, mute);
}

}  // namespace engine::audio

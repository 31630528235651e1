/*
 * Creates, finds, reuses and removes audio sources that live as child objects under one manager
 * object. OnInit builds the manager and sorts the entity's sounds into perpetual ones, which get a
 * source at once, and conditional ones, which go into audioDataDictionary; until it has run, Play
 * has no effect. Play requests go through SourceToPlay, while pausing, stopping and volume or
 * pitch changes look a source up with FindSource by its object's name. pausedSources is the shared
 * record that keeps SourceToPlay from taking a paused source for a finished one.
 */
#include "GameFramework/EC/Presentation/AudioComponent.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"
#include "GameFramework/Core/GameState.h"
#include "GameFramework/EC/Presentation/TransformFollower.h"

namespace GameFramework::EC {

namespace {
// Object names are the lookup key: CreateSource writes this prefix, and FindSource and
// SourceToPlay match on it, so all three must use the same one.
const std::string kSourcePrefix = "New Audio ";

std::string ClipName(const engine::audio::AudioClipRef& clip) { return clip ? clip->name() : std::string(); }
}  // namespace

void AudioComponent::OnInit() {
    engine::SceneObject& manager = world().createObject(sceneObject().name() + " Audio Manager");
    // CreateSource parents to this manager without a null test, so it must be set before the loop
    // below makes sources.
    thisAudioManager = &manager;
    if (parentAudioManagerToEntityGO) {
        manager.transform().setParent(&transform(), false);
        manager.transform().setLocalPosition(glm::vec3(0.0f));
        manager.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        auto* follower = manager.addComponent<TransformFollower>();
        follower->SetTargetTransform(&transform());
        follower->Follow();
    }

    audioDataDictionary.clear();
    for (size_t i = 0; i < audioDataOfThisEntity.size(); ++i) {
        // Taken by reference because audioFileKey is written back into the entry;
        // PlayRandomAudioInRange later plays by that key.
        AudioData& data = audioDataOfThisEntity[i];
        if (!data.audioFile) {
            engine::log::error("AudioData at index " + std::to_string(i) + " of AudioComponent in " + sceneObject().name() +
                               " has no audio file!");
            continue;
        }
        data.audioFileKey = data.audioFile->name();
        if (data.typeOfAudio == AudioType::Conditional) {
            // Two sounds of one name cannot both be asked for by name: the first one stays.
            if (!audioDataDictionary.emplace(data.audioFileKey, data.audioFile).second)
                engine::log::warning("AudioComponent in " + sceneObject().name() + " has two conditional sounds named " +
                                     data.audioFileKey + "; the first is kept.");
            continue;
        }
        // With sound off the source is still made and set up, just not started. Volume is set
        // after CreateSource so that the entry's value wins over the template's.
        engine::audio::AudioSource* source = CreateSource(data.audioFileKey, data.audioIsLooping);
        source->setClip(data.audioFile);
        source->setVolume(data.volume);
        if (GameState::SoundOn()) source->play();
    }
}

void AudioComponent::onDestroy() {
    // A child manager goes with the entity; a free one would keep its loops playing for ever.
    if (engine::SceneObject* manager = thisAudioManager.get(); manager && !parentAudioManagerToEntityGO)
        world().destroy(manager);
}

engine::audio::AudioSource* AudioComponent::CreateSource(const std::string& name, bool isLooping) {
    engine::SceneObject& object = world().createObject(kSourcePrefix + name, &thisAudioManager->transform());
    object.transform().setLocalPosition(glm::vec3(0.0f));
    object.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* source = object.addComponent<engine::audio::AudioSource>();
    if (const engine::audio::AudioSource* t = audioSourceTemplate.get()) {
        source->setSettings(t->settings());
        source->setPlayOnEnable(t->playOnEnable());
    }
    // Set after the template is copied, so the caller's choice of looping is the final one.
    source->setLoop(isLooping);
    return source;
}

engine::audio::AudioSource* AudioComponent::FindSource(const std::string& name) const {
    engine::SceneObject* manager = thisAudioManager.get();
    if (!manager) return nullptr;
    for (engine::Transform* child : manager->transform().children()) {
        engine::SceneObject& o = child->sceneObject();
        // A child whose removal was requested can still be listed, so it is skipped. The length
        // test makes the match exact: for Hit the object name must have 10 + 3 = 13 characters,
        // and without it "New Audio Hit2" would match too, as only the first 13 are compared.
        if (o.isDestroyRequested() || o.name().size() != kSourcePrefix.size() + name.size()) continue;
        if (o.name().compare(0, kSourcePrefix.size(), kSourcePrefix) != 0 || o.name().compare(kSourcePrefix.size(), name.size(), name) != 0)
            continue;
        if (auto* source = o.getComponent<engine::audio::AudioSource>()) return source;
    }
    return nullptr;
}

int AudioComponent::SourceCount() const {
    engine::SceneObject* manager = thisAudioManager.get();
    if (!manager) return 0;
    int count = 0;
    for (engine::Transform* child : manager->transform().children())
        if (!child->sceneObject().isDestroyRequested() && child->sceneObject().getComponent<engine::audio::AudioSource>())
            ++count;
    return count;
}

bool AudioComponent::IsPaused(const engine::audio::AudioSource& source) const {
    return std::find(pausedSources.begin(), pausedSources.end(), source.id()) != pausedSources.end();
}

// Erasing first keeps each id in the list at most once, even when a source is paused twice.
void AudioComponent::SetPaused(const engine::audio::AudioSource& source, bool paused) {
    std::erase(pausedSources, source.id());
    if (paused) pausedSources.push_back(source.id());
}

// Two overlapping plays of Hit give two children with the same name. Once the first has finished,
// a third play takes that one instead of adding another.
engine::audio::AudioSource* AudioComponent::SourceToPlay(const std::string& name, bool isLooping) {
    // Without reuse every hit left one more finished source behind, without bound.
    if (engine::SceneObject* manager = thisAudioManager.get()) {
        const std::string objectName = kSourcePrefix + name;
        for (engine::Transform* child : manager->transform().children()) {
            engine::SceneObject& o = child->sceneObject();
            if (o.isDestroyRequested() || o.name() != objectName) continue;
            auto* source = o.getComponent<engine::audio::AudioSource>();
            if (!source || source->isPlaying() || IsPaused(*source)) continue;
            source->setLoop(isLooping);
            return source;
        }
    }
    return CreateSource(name, isLooping);
}

void AudioComponent::Play(const std::string& name, const engine::audio::AudioClipRef& clip, bool isLooping, float volume) {
    if (!thisAudioManager) return;  // before initialisation, or the manager was destroyed
    engine::audio::AudioSource* source = SourceToPlay(name, isLooping);
    // The clip is set on each play because a source is matched by name only, and two clips can
    // share a name.
    source->setClip(clip);
    source->setVolume(volume);
    // With sound off the source is prepared but left neither playing nor paused, so the next play
    // of the same name can reuse it.
    if (GameState::SoundOn()) source->play();
}

// Only conditional sounds are in the dictionary, so a name that belongs to none of them does
// nothing. The overload taking a clip bypasses the dictionary and accepts any clip.
void AudioComponent::PlayAudio(const std::string& audioName, bool isLooping, float volume) {
    auto it = audioDataDictionary.find(audioName);
    if (it == audioDataDictionary.end()) return;
    Play(audioName, it->second, isLooping, volume);
}

void AudioComponent::PlayAudio(const engine::audio::AudioClipRef& audioFile, bool isLooping, float volume) {
    if (!audioFile) return;
    Play(audioFile->name(), audioFile, isLooping, volume);
}

void AudioComponent::PlayRandomAudio(bool isLooping, float volume) {
    // The end is inclusive, hence the - 1. An empty list gives an end of -1, which leads to the
    // warning below rather than a draw.
    PlayRandomAudioInRange(isLooping, volume, 0, static_cast<int>(audioDataOfThisEntity.size()) - 1);
}

void AudioComponent::PlayRandomAudioInRange(bool isLooping, float volume, int start, int end) {
    const int last = static_cast<int>(audioDataOfThisEntity.size()) - 1;
    // With 4 entries, a request for -2 to 9 becomes 0 to 3. If start is past end after clamping,
    // the counting loop finds nothing and the warning is logged.
    start = std::max(start, 0);
    end = std::min(end, last);
    // Drawing until a conditional sound comes up would never end without one in the range.
    int conditional = 0;
    for (int i = start; i <= end; ++i)
        if (audioDataOfThisEntity[static_cast<size_t>(i)].typeOfAudio == AudioType::Conditional &&
            audioDataOfThisEntity[static_cast<size_t>(i)].audioFile)
            ++conditional;
    if (conditional == 0) {
        engine::log::warning("PlayRandomAudioInRange found no conditional sound between " + std::to_string(start) + " and " +
                             std::to_string(end) + " in AudioComponent of " + sceneObject().name() + "!");
        return;
    }
    // Uniform over the conditional entries, as drawing until one comes up would be.
    int pick = engine::random().range(0, conditional);
    // pick counts down over eligible entries only. With conditional, perpetual, conditional,
    // conditional and a pick of 1, entry 0 lowers it to 0, entry 1 is skipped and entry 2 plays.
    for (int i = start; i <= end; ++i) {
        const AudioData& data = audioDataOfThisEntity[static_cast<size_t>(i)];
        if (data.typeOfAudio != AudioType::Conditional || !data.audioFile) continue;
        if (pick-- == 0) {
            PlayAudio(data.audioFileKey, isLooping, volume);
            return;
        }
    }
}

void AudioComponent::Pause(const std::string& name) {
    if (!GameState::SoundOn()) {
        StopAllAudio();
        return;
    }
    if (engine::audio::AudioSource* source = FindSource(name)) {
        source->pause();
        SetPaused(*source, true);
    }
}

void AudioComponent::Resume(const std::string& name) {
    if (!GameState::SoundOn()) {
        StopAllAudio();
        return;
    }
    if (engine::audio::AudioSource* source = FindSource(name)) {
        source->unpause();
        SetPaused(*source, false);
    }
}

// Acts on one source, so a second overlapping sound of the same name plays on. The paused mark
// goes with the source, so pausedSources keeps no id of a removed one.
void AudioComponent::Stop(const std::string& name) {
    if (engine::audio::AudioSource* source = FindSource(name)) {
        source->stop();
        SetPaused(*source, false);
        world().destroy(&source->sceneObject());
    }
}

void AudioComponent::PauseAudio(const std::string& audioName) { Pause(audioName); }
void AudioComponent::PauseAudio(const engine::audio::AudioClipRef& audioFile) { Pause(ClipName(audioFile)); }
void AudioComponent::ResumeAudio(const std::string& audioName) { Resume(audioName); }
void AudioComponent::ResumeAudio(const engine::audio::AudioClipRef& audioFile) { Resume(ClipName(audioFile)); }
void AudioComponent::StopAudio(const std::string& audioName) { Stop(audioName); }
void AudioComponent::StopAudio(const engine::audio::AudioClipRef& audioFile) { Stop(ClipName(audioFile)); }

void AudioComponent::PauseAllAudio() {
    if (!GameState::SoundOn()) {
        StopAllAudio();
        return;
    }
    engine::SceneObject* manager = thisAudioManager.get();
    if (!manager) return;
    for (engine::Transform* child : manager->transform().children())
        if (auto* source = child->sceneObject().getComponent<engine::audio::AudioSource>();
            source && !child->sceneObject().isDestroyRequested()) {
            source->pause();
            SetPaused(*source, true);
        }
}

// Removes perpetual sources too, and OnInit is the only place that makes them from the entity's
// data. Children already being removed are skipped, so none is destroyed twice.
void AudioComponent::StopAllAudio() {
    engine::SceneObject* manager = thisAudioManager.get();
    if (!manager) return;
    for (engine::Transform* child : manager->transform().children()) {
        engine::SceneObject& o = child->sceneObject();
        if (o.isDestroyRequested()) continue;
        if (auto* source = o.getComponent<engine::audio::AudioSource>()) {
            source->stop();
            world().destroy(&o);
        }
    }
    pausedSources.clear();
}

void AudioComponent::ModifyVolume(const std::string& audioName, float newVolume) {
    if (engine::audio::AudioSource* source = FindSource(audioName)) source->setVolume(newVolume);
}
void AudioComponent::ModifyVolume(const engine::audio::AudioClipRef& audioFile, float newVolume) {
    ModifyVolume(ClipName(audioFile), newVolume);
}
void AudioComponent::ModifyPitch(const std::string& audioName, float newPitch) {
    if (engine::audio::AudioSource* source = FindSource(audioName)) source->setPitch(newPitch);
}
void AudioComponent::ModifyPitch(const engine::audio::AudioClipRef& audioFile, float newPitch) {
    ModifyPitch(ClipName(audioFile), newPitch);
}

// The sound is not created under the manager, so pausing, stopping and volume changes by name do
// not reach it. The sound-off test comes before the null test, so with sound off even a null clip
// stops everything.
void AudioComponent::PlayAtPoint(const engine::audio::AudioClipRef& clip) {
    if (!GameState::SoundOn()) {
        StopAllAudio();
        return;
    }
    if (!clip) return;
    engine::render::CameraComponent* camera = engine::render::CameraComponent::main(world());
    if (!camera) {
        engine::log::warning("PlayAudioAtPoint has no camera to play " + clip->name() + " at. In AudioComponent of " +
                             sceneObject().name() + "!");
        return;
    }
    engine::audio::AudioSource::playClipAtPoint(clip, camera->transform().position());
}

void AudioComponent::PlayAudioAtPoint(const std::string& audioName) {
    // Tested here as well as in PlayAtPoint, so that with sound off an unknown name also stops all
    // sources.
    if (!GameState::SoundOn()) {
        StopAllAudio();
        return;
    }
    auto it = audioDataDictionary.find(audioName);
    if (it != audioDataDictionary.end()) PlayAtPoint(it->second);
}

void AudioComponent::PlayAudioAtPoint(const engine::audio::AudioClipRef& audioFile) { PlayAtPoint(audioFile); }

}  // namespace GameFramework::EC

#pragma once
// Plays an entity's sounds on audio sources it makes at run time, each on its own child object
// "New Audio <name>" of the entity's audio manager object ("<entity> Audio Manager": a child of
// the entity, or a free object that follows it every physics step).
//
// Perpetual sounds get their source at initialisation and start when sound is on; conditional
// sounds play on request by key (the clip's name). By-name operations act on the first live
// child of that name.
//
// Source reuse: a source made for playing is reused by the next play of the same name once it
// has finished (not playing and not paused), so repeated hits keep at most as many sources per
// name as play at the same time. Stopped sources are removed.
//
// Sound switched off (GameState::SoundOn() false): pausing, resuming and playing at a point
// stop and remove every source instead; the play operations make (or reuse) their source but do
// not start it.
//
// A free audio manager is destroyed with this component, so no sound outlives its entity.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Presentation/AudioData.h"
#include "GameFramework/EC/Core/EntityComponent.h"

namespace engine::audio {
class AudioSource;
}

namespace GameFramework::EC {

class AudioComponent : public EntityComponent {
public:
    std::vector<AudioData> audioDataOfThisEntity;
    /// The audio manager becomes a child of the entity instead of a free follower.
    bool parentAudioManagerToEntityGO = false;
    /// Settings copied to every source made ("template" in data); optional.
    engine::Ref<engine::audio::AudioSource> audioSourceTemplate;

    void PlayAudio(const std::string& audioName, bool isLooping, float volume);
    void PlayAudio(const engine::audio::AudioClipRef& audioFile, bool isLooping, float volume);
    void PlayRandomAudio(bool isLooping, float volume);
    /// A conditional sound drawn uniformly from entries start..end (inclusive).
    void PlayRandomAudioInRange(bool isLooping, float volume, int start, int end);
    void PauseAudio(const std::string& audioName);
    void PauseAudio(const engine::audio::AudioClipRef& audioFile);
    void ResumeAudio(const std::string& audioName);
    void ResumeAudio(const engine::audio::AudioClipRef& audioFile);
    void StopAudio(const std::string& audioName);
    void StopAudio(const engine::audio::AudioClipRef& audioFile);
    void PauseAllAudio();
    void StopAllAudio();
    void ModifyVolume(const std::string& audioName, float newVolume);
    void ModifyVolume(const engine::audio::AudioClipRef& audioFile, float newVolume);
    void ModifyPitch(const std::string& audioName, float newPitch);
    void ModifyPitch(const engine::audio::AudioClipRef& audioFile, float newPitch);
    /// Plays the clip once at the main camera's position.
    void PlayAudioAtPoint(const std::string& audioName);
    void PlayAudioAtPoint(const engine::audio::AudioClipRef& audioFile);

    const std::unordered_map<std::string, engine::audio::AudioClipRef>& AudioDataDictionary() const {
        return audioDataDictionary;
    }
    engine::SceneObject* AudioManager() const { return thisAudioManager.get(); }
    /// Live sources under the audio manager (those being removed excluded).
    int SourceCount() const;
    /// The first live source playing `name`, or nullptr.
    engine::audio::AudioSource* FindSource(const std::string& name) const;

    void onDestroy() override;

protected:
    void OnInit() override;
    void OnUpdate(float) override {}

private:
    engine::audio::AudioSource* CreateSource(const std::string& name, bool isLooping);
    /// A finished source of `name` to play again, else a new one.
    engine::audio::AudioSource* SourceToPlay(const std::string& name, bool isLooping);
    void Play(const std::string& name, const engine::audio::AudioClipRef& clip, bool isLooping, float volume);
    void PlayAtPoint(const engine::audio::AudioClipRef& clip);
    void Pause(const std::string& name);
    void Resume(const std::string& name);
    void Stop(const std::string& name);
    bool IsPaused(const engine::audio::AudioSource& source) const;
    void SetPaused(const engine::audio::AudioSource& source, bool paused);

    std::unordered_map<std::string, engine::audio::AudioClipRef> audioDataDictionary;
    engine::Ref<engine::SceneObject> thisAudioManager;
    std::vector<engine::ObjectId> pausedSources;  // sources paused through this component
};

}  // namespace GameFramework::EC

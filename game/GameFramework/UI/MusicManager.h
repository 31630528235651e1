#pragma once
// Background music from a list of clips, on the AudioSource of its object. The first music
// manager is kept across scene loads; one created while another exists destroys its object, so
// the first keeps playing through level changes. The level manager finds it by the tag
// "MusicManager". Music ignores the game's sound switch (that switch is for effects).
//
// Sequences (PlaySequential, PlaySequentialInRange) are routines of this component: each clip
// plays until its source stops, then the next; with looping the range starts over. Starting a
// sequence replaces the running one. Every step of a sequence waits at least one frame, and a
// range in which no clip can be played ends with an error, so a sequence never spins.

#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class TypeRegistry;
}
namespace engine::audio {
class AudioSource;
}

class MusicManager : public engine::Component {
public:
    /// The audio source of this object, found before the first frame.
    engine::Ref<engine::audio::AudioSource> source;
    std::vector<engine::audio::AudioClipRef> musicList;
    /// Plays clip 0 before the first frame (when the list has one).
    bool playOnStart = true;
    engine::audio::AudioClipRef currentClip;

    void onCreate() override;
    void onStart() override;

    const engine::audio::AudioClipRef& CurrentClip() const { return currentClip; }
    /// Stores the clip, gives it to the source and starts playing.
    void SetCurrentClip(engine::audio::AudioClipRef clip);

    /// Plays musicList[idx]; an index outside the list is logged and plays nothing.
    void Play(int idx);
    /// Plays `clip`; none is logged.
    void Play(engine::audio::AudioClipRef clip);
    /// A uniformly drawn clip of the list (the world's seeded generator).
    void PlayRandom();
    /// The whole list in order.
    void PlaySequential(bool loopAfterEndOfList);
    /// Indices first..last in order (first above last plays nothing; indices outside the list
    /// are logged and play nothing).
    void PlaySequentialInRange(int firstMusicIndex, int lastMusicIndex, bool loopAfterEndOfList);
    /// Ends a running sequence (the clip playing goes on).
    void StopSequence();
    bool IsSequenceRunning() const;

private:
    engine::Routine Sequence(int first, int last, bool loop);
    engine::RoutineHandle sequence_;
};

/// Registers the music manager, the screen fader (FaderAnimator) and the hand pointer.
void RegisterShellWidgetTypes(engine::TypeRegistry& registry);

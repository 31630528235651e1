/*
 * Plays background music through the AudioSource on the same object, and registers this component
 * together with the fader and the hand pointer. Single plays, random plays and the steps of a
 * sequence all end in SetCurrentClip, which stores the clip and starts the source. A sequence is a
 * routine whose handle, sequence_, is shared by the calls that start it, stop it and ask about it.
 * onStart looks up the source, so play calls belong after it.
 */
#include "GameFramework/UI/MusicManager.h"

#include <string>

#include "GameFramework/UI/HandPointer.h"
#include "GameFramework/UI/ScreenFader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void MusicManager::onCreate() {
    // Counts this one too; inactive and not-yet-placed managers of a loading scene count as well.
    const auto managers = world().findObjectsOfType<MusicManager>(true);
    // The list includes this manager, so a size of 1 means there is no other and this one is kept,
    // while 2 or more means the newcomer goes.
    if (managers.size() < 2) {
        if (sceneObject().transform().parent())
            engine::log::warning("MusicManager " + sceneObject().name() +
                                 " is not a root object and cannot be kept across scene loads.");
        else
            world().keepAcrossLoads(sceneObject());
    } else {
        world().destroy(&sceneObject());
    }
}

void MusicManager::onStart() {
    source = getComponent<engine::audio::AudioSource>();
    // The source has to be looked up first, because Play ends in SetCurrentClip, which only logs
    // an error without one.
    if (playOnStart && !musicList.empty()) Play(0);
}

void MusicManager::SetCurrentClip(engine::audio::AudioClipRef clip) {
    // Stored before the source is checked, so currentClip names the requested clip even when
    // nothing can play it.
    currentClip = std::move(clip);
    engine::audio::AudioSource* s = source.get();
    if (!s) {
        engine::log::error("MusicManager " + sceneObject().name() + " has no AudioSource to play on!");
        return;
    }
    s->setClip(currentClip);
    s->play();
}

void MusicManager::Play(int idx) {
    // Negative indices are as absent as those past the end.
    if (idx < 0 || idx >= static_cast<int>(musicList.size())) {
        engine::log::error("Music list doesn't contain index " + std::to_string(idx) + ".");
        return;
    }
    Play(musicList[static_cast<size_t>(idx)]);
}

void MusicManager::Play(engine::audio::AudioClipRef clip) {
    if (!clip) {
        engine::log::error("Invalid music given to play.");
        return;
    }
    SetCurrentClip(std::move(clip));
}

void MusicManager::PlayRandom() {
    if (musicList.empty()) {
        engine::log::error("No music to play!");
        return;
    }
    // Drawing again can give the same clip twice in a row, since the last index is not remembered.
    // An empty slot in the list is caught by the clip overload of Play.
    Play(world().random().range(0, static_cast<int>(musicList.size())));
}

void MusicManager::PlaySequential(bool loopAfterEndOfList) {
    // An empty list gives the range 0 to -1, which ends a running sequence and then returns
    // without an error.
    PlaySequentialInRange(0, static_cast<int>(musicList.size()) - 1, loopAfterEndOfList);
}

void MusicManager::PlaySequentialInRange(int firstMusicIndex, int lastMusicIndex, bool loopAfterEndOfList) {
    // Stopping comes before the checks, so a rejected or empty range still ends the sequence that
    // was running.
    StopSequence();
    // Tested before the bounds, so that the 0 to -1 range of an empty list is not reported as an
    // error.
    if (firstMusicIndex > lastMusicIndex) return;
    const int size = static_cast<int>(musicList.size());
    if (firstMusicIndex < 0 || lastMusicIndex >= size) {
        engine::log::error("Music list doesn't contain the range " + std::to_string(firstMusicIndex) + " to " +
                           std::to_string(lastMusicIndex) + " (it holds " + std::to_string(size) + " clips).");
        return;
    }
    // The range holds at least one valid index here, so the routine reaches a wait before it can
    // finish, and its closing reset of sequence_ cannot come ahead of this assignment.
    sequence_ = startRoutine(Sequence(firstMusicIndex, lastMusicIndex, loopAfterEndOfList));
}

void MusicManager::StopSequence() {
    if (!sequence_.isNull()) stopRoutine(sequence_);
    sequence_ = {};
}

bool MusicManager::IsSequenceRunning() const {
    // A routine that is ended from outside never reaches the reset at the end of Sequence, so a
    // non-null handle alone does not prove that it still runs.
    return !sequence_.isNull() && world().routines().isRunning(sequence_);
}

engine::Routine MusicManager::Sequence(int first, int last, bool loop) {
    // A local copy, so the wait condition below can capture the reference by value and not depend
    // on this component.
    engine::Ref<engine::audio::AudioSource> playing = source;
    for (;;) {
        int played = 0;
        for (int i = first; i <= last; ++i) {
            // The bounds are tested on each step because musicList can change during the waits. If
            // a looping range 0 to 2 finds only one clip left, it plays clip 0, breaks at index 1
            // and starts over at 0.
            if (i >= static_cast<int>(musicList.size())) break;  // the list shrank meanwhile
            if (musicList[static_cast<size_t>(i)]) {
                Play(i);
                ++played;
            } else {
                engine::log::error("Music list has no clip at index " + std::to_string(i) + "; skipping it.");
            }
            // At least one frame per step, then until the clip has finished.
            co_await engine::wait::nextFrame();
            co_await engine::wait::whileTrue([playing] { return playing && playing->isPlaying(); });
        }
        if (!loop) break;
        // A pass that breaks at its first index has reached no co_await, so looping on would never
        // give control back; played == 0 stops that. The source is tested separately because
        // played also counts clips that Play could not start without one.
        if (played == 0 || !playing) {
            engine::log::error("Music sequence " + std::to_string(first) + " to " + std::to_string(last) +
                               " has nothing to play; it stops.");
            break;
        }
    }
    // Reached only when the routine ends by itself; StopSequence clears the handle for a stopped
    // one.
    sequence_ = {};
}

void RegisterShellWidgetTypes(engine::TypeRegistry& r) {
    using engine::HookArgument;
    using engine::HookArgumentKind;
    // Play is overloaded, so a lambda picks the index version; an argument that is not an int
    // becomes 0 and plays the first clip. source and currentClip are left out because they are
    // filled at run time.
    r.component<MusicManager>("MusicManager")
        .field("musicList", &MusicManager::musicList)
        .field("playOnStart", &MusicManager::playOnStart)
        .methodFn("Play", HookArgumentKind::Int,
                  [](MusicManager& m, const HookArgument& a) { m.Play(std::holds_alternative<int>(a) ? std::get<int>(a) : 0); })
        .method("PlayRandom", &MusicManager::PlayRandom)
        .method("PlaySequential", &MusicManager::PlaySequential)
        .method("StopSequence", &MusicManager::StopSequence);
    r.component<FaderAnimator>("FaderAnimator")
        .field("onFadeIn", &FaderAnimator::onFadeIn)
        .field("onFadeOut", &FaderAnimator::onFadeOut)
        .method("FadeIn", &FaderAnimator::FadeIn)
        .method("FadeOut", &FaderAnimator::FadeOut);
    r.component<HandPointer>("HandPointer")
        .field("handPointer", &HandPointer::handPointer)
        .field("handPointerNormal", &HandPointer::handPointerNormal)
        .field("handPointerPressed", &HandPointer::handPointerPressed);
}

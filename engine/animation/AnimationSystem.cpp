/*
 * Keeps the list of enabled animators, steps them once per frame, and loads the shared clip and
 * controller library when it is first asked for. Each animator stores its own index in the list,
 * so leaving needs no search. A removal leaves a null hole, closed at once outside the walk and
 * after it otherwise, so indexes stay put while events run.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/ContentSource.h"
#include "engine/core/Log.h"

namespace engine::anim {

AnimationSystem::AnimationSystem(Content content) : content_(content) { animators_.reserve(64); }

AnimationSystem::~AnimationSystem() {
    // The world destroys its objects before its systems; an animator still listed here would
    // point back into freed memory.
    assert(liveCount_ == 0 && "animators must leave the system before it is destroyed");
    for (Animator* a : animators_)
        if (a) a->system_ = nullptr;
}

AnimationLibrary& AnimationSystem::library() {
    if (!contentLoaded_) {
        // Set before loading, so a missing folder or broken files are not tried again on later
        // calls.
        contentLoaded_ = true;
        if (content_ == Content::FromContentRoot) {
            const std::optional<std::string> folder = resolveContentPath("animation");
            if (folder && contentSource().isFolder(*folder)) {
                library_.loadDirectory(*folder);
            } else {
                log::info(contentRoot() + ": no \"animation\" folder; animators find only controllers added in code");
            }
        }
    }
    return library_;
}

void AnimationSystem::add(Animator& animator) {
    // A slot of 0 or more means the animator is already listed, so adding it twice does nothing.
    if (animator.systemSlot_ >= 0) return;
    animator.systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
    ++liveCount_;
}

void AnimationSystem::remove(Animator& animator) {
    const int slot = animator.systemSlot_;
    if (slot < 0) return;
    assert(slot < static_cast<int>(animators_.size()) && animators_[static_cast<size_t>(slot)] == &animator);
    animators_[static_cast<size_t>(slot)] = nullptr;
    animator.systemSlot_ = -1;
    --liveCount_;
    holes_ = true;
    if (!walking_) compact();
}

void AnimationSystem::compact() {
    size_t out = 0;
    // Order is kept and slots are rewritten: [A, null, B] becomes [A, B], and B's slot goes from 2
    // to 1.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->systemSlot_ = static_cast<int>(out);
        animators_[out++] = a;
    }
    animators_.resize(out);
    holes_ = false;
}

void AnimationSystem::frame(float dt, float unscaledDt) {
    // Events may enable, disable or create animators: the list only grows at the end (those
    // start next frame) and removed slots turn null until the walk is over.
    walking_ = true;
    // An animator removed and added back during the walk lands at or past this count, so it is not
    // stepped twice in one frame.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (a) a->step(a->unscaledTime() ? unscaledDt : dt);
    }
    walking_ = false;
    if (holes_) compact();
}

bool AnimationSystem::firstReportOfUnhandledEvent(std::string_view eventName) {
    // Keyed by the event name alone: a second animator firing the same name is not reported again.
    if (std::find(reportedEvents_.begin(), reportedEvents_.end(), eventName) != reportedEvents_.end()) return false;
    reportedEvents_.emplace_back(eventName);
    return true;
}

}  // namespace engine::anim

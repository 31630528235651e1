#pragma once
// The world's animation facility: the library of clips and controllers that animators find by
// name, and the per-frame update of every enabled animator on an active object. Reached with
// `world.getOrAddSystem<anim::AnimationSystem>()`; an animator adds the system when it is
// created, so a world with animators always has one.

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationLibrary.h"
#include "engine/core/EngineSystem.h"

namespace engine::anim {

class Animator;

class AnimationSystem final : public EngineSystem {
public:
    enum class Content {
        FromContentRoot,  ///< load the content root's "animation" folder on first use
        None,             ///< only what code adds (tests, tools)
    };

    explicit AnimationSystem(Content content = Content::FromContentRoot);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// The clips and controllers by name. The first call loads the content folder (each broken
    /// file is logged and skipped); clips and controllers added here in code sit beside them.
    AnimationLibrary& library();

    /// Advances every registered animator: by `dt`, or by `unscaledDt` for those on unscaled
    /// time. Animators enabled during the walk start next frame; those disabled are skipped.
    void frame(float dt, float unscaledDt) override;

    /// Animators currently updated each frame.
    int animatorCount() const { return liveCount_; }

    // Called by Animator::onEnable / onDisable.
    void add(Animator& animator);
    void remove(Animator& animator);

    /// True the first time `eventName` is reported in this world, so an event that no component
    /// handles is logged once rather than on every loop of every fighter.
    bool firstReportOfUnhandledEvent(std::string_view eventName);

private:
    void compact();

    AnimationLibrary library_;
    Content content_;
    bool contentLoaded_ = false;
    // Not owning: an animator leaves in onDisable, which runs before it can be destroyed.
    std::vector<Animator*> animators_;
    int liveCount_ = 0;
    bool walking_ = false;
    bool holes_ = false;  // removed slots (null) to compact after the walk
    std::vector<std::string> reportedEvents_;
};

}  // namespace engine::anim

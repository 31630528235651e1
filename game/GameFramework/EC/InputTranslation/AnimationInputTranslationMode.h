#pragma once
// Scrubs an animation with a drag: each DraggingUpdateData moves the playback position of the
// state `animClipName` by one component of its FrameDelta, within 0..1, while the mode's
// per-frame update holds the animator still on that frame (speed 0, the state played at the
// chosen normalised time every tick). A step that would leave 0..1 is refused whole (the
// position does not snap to the bound) and reports the bound it ran into, once per mode life.
//
// Every accepted or refused step adds its size to the scrub length; the scrub is complete when
// that length reaches totalScrubLength (reported once; optionally the mode deactivates then).
//
// Activation: every form of activation starts a new scrub length (0), and so does initialisation
// of a mode that is active at start, so such a mode does not complete on its first record.
// Every form of deactivation gives the animator back its authored speed (1).
//
// It translates every record it is subscribed to, also while inactive (connect it to the update
// event of a Dragging mode: other records are reported as errors).
//
// Data: {"type": "AnimationInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 2},
//        "connectedInputEvents": ["UpdateInput"], "anim": "/Door", "animClipName": "door_open",
//        "targetInputAxis": "Horizontal", "totalScrubLength": 3}

#include <string>

#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"
#include "GameFramework/InputFramework/AxisInfo.h"
#include "GameFramework/Utility/Ranges.h"

namespace engine::anim {
class Animator;
}

namespace GameFramework::EC {

class AnimationInputTranslationMode : public InputTranslationMode {
public:
    // Designer fields.
    engine::Ref<engine::anim::Animator> anim;
    /// The state (and its clip) to hold and scrub.
    std::string animClipName;
    /// Which FrameDelta component drives the scrub (FrameDelta points against the finger).
    InputFramework::InputAxis targetInputAxis = InputFramework::InputAxis::Vertical;
    bool invert = false;
    bool deactivateOnEnoughScrubbing = false;
    /// Summed absolute input (FrameDelta units) that completes the scrub; > 0.
    float totalScrubLength = 5.0f;
    /// Kept for designer data; nothing reads it.
    bool deactivateOnReachingExtremes = true;
    engine::EventHook<> onReachAnimationEnd;
    engine::EventHook<> onReachAnimationStart;
    /// Progress 0..1 (scrub length over totalScrubLength), on every drag update.
    engine::EventHook<float> onAnimationScrubUpdate;
    engine::EventHook<> onAnimationScrubComplete;

    // One-shot flags of the three hooks above; set when the hook fires and never cleared.
    bool animationEndEventDoOnce = false;
    bool animationStartEventDoOnce = false;
    bool animationScrubCompleteEventDoOnce = false;

    /// Allowed playback position; 0..1 from OnInit.
    Utility::FloatRange animRange{0.0f, 1.0f};
    /// Playback position, 0 = start, 1 = end.
    float normalizedTime = 0.0f;

    float TotalScrubLength() const { return totalScrubLength; }
    float CurrentScrubLength() const { return currentScrubLength; }
    void UpdateTime(float updatedTime) { normalizedTime = updatedTime; }

    void OnInit() override;
    void OnActivate(const ITMIdentificationInfo* info) override;
    void OnActivate(int cIdx) override;
    void OnActivate() override;
    void OnUpdate(float dt) override;
    void OnDeactivate(const ITMIdentificationInfo* info) override;
    void OnDeactivate(int cIdx) override;
    void OnDeactivate() override;
    void OnInputEvent(InputFramework::InputEventData* ied) override;

private:
    void BeginScrub() { currentScrubLength = 0.0f; }
    void ReleaseAnimator();
    void Step(float x);

    /// Summed absolute input since the last activation.
    float currentScrubLength = 0.0f;
};

}  // namespace GameFramework::EC

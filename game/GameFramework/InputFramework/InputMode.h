#pragma once
// Base of the input modes an InputManager runs every frame (Tapping, Dragging, Swiping). A mode
// reads the frame's raw input and publishes records through four hooks; the input translation
// modes subscribe to these hooks in code.
//
// Dispatch (CallInputStart / Update / End / Event), in order:
//   1. a null record is ignored;
//   2. update records without input are dropped when shouldUpdateOnNoInput is off (before the
//      user-interface filter: a dropped record needs no UI ray cast);
//   3. the user-interface filter (uiHandleMode against Utils::IsPointerOverUI);
//   4. ScreenPosition = GetScreenPosition();
//   5. with requiresRaycast, the ray hit through the main camera is filled in;
//   6. the hook runs.
// Pairing rule under IgnoreIfOverUI: an end record whose start was delivered always passes
// the filter, even when the finger lifts over the UI. Without it a press that began on the
// playfield and slid onto a button would never end for the subscribers (a steered fighter
// would keep running after the finger is gone). Nothing else of the filter changes.
//
// Idle frames: while no pointer is down (no touch, mouse button 0 neither held nor pressed or
// released this frame) the filter's answer is kept and reused as long as the pointer stays where
// it was and the world's tree is unchanged (World::structureVersion), so a frame without touches
// lays out no UI. A UI rectangle that moves under a resting, released pointer is seen at the next
// press or pointer move.
//
// Input source: the owner binds the frame's InputState (BindInput); an unbound mode sees no
// input at all.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/DataObject.h"
#include "engine/core/EventHook.h"
#include "GameFramework/InputFramework/InputEnums.h"
#include "GameFramework/InputFramework/InputEventData.h"

namespace engine {
class SceneObject;
}
namespace engine::input {
class InputState;
}

namespace GameFramework::InputFramework {

class InputMode : public engine::DataObject {
public:
    using Hook = engine::EventHook<InputEventData*>;

    // Designer fields.
    Hook onInputEvent;   ///< CallInputEvent (not used by the three modes; for other callers)
    Hook onInputStart;   ///< start records
    Hook onInputUpdate;  ///< update records
    Hook onInputEnd;     ///< end records
    /// When false, update records whose IsInputTakingPlace is false are not dispatched.
    bool shouldUpdateOnNoInput = true;
    UIHandleMode uiHandleMode = UIHandleMode::None;
    /// Fill every dispatched record with the physics ray hit under the screen position.
    bool requiresRaycast = false;

    bool ShouldUpdateEventWhenNoInput() const { return shouldUpdateOnNoInput; }
    void SetShouldUpdateEventWhenNoInput(bool value) { shouldUpdateOnNoInput = value; }
    UIHandleMode UiHandleMode() const { return uiHandleMode; }
    void SetUiHandleMode(UIHandleMode mode) { uiHandleMode = mode; }
    bool RequiresRaycast() const { return requiresRaycast; }
    void SetRequiresRaycast(bool value) { requiresRaycast = value; }

    /// The mode's class name ("Tapping", "Dragging", "Swiping").
    virtual const char* ToString() const = 0;
    virtual InputModeType ModeType() const = 0;
    /// Once, when the owning manager is created.
    virtual void Init() {}
    /// Every frame while the manager is active; `dt` is the frame time in seconds.
    virtual void Update(float /*dt*/) {}
    /// The physics ray from the main camera through GetScreenPosition(): the object owning the
    /// collider hit and the hit point, or null and zero (also without a camera or physics).
    virtual void CastInputRay(engine::SceneObject*& hitGameObject, glm::vec3& hitLocation) const;

    void CallInputStart(InputStartData* isd);
    void CallInputUpdate(InputUpdateData* iud);
    void CallInputEnd(InputEndData* ied);
    void CallInputEvent(InputEventData* ied);

    /// The user-interface filter of the dispatch as a test: true when a record would pass it.
    bool IsUIModeCorrect() const;
    /// Touch 0 when at least one touch is present, otherwise the pointer position (pixels).
    glm::vec2 GetScreenPosition() const;

    /// The input this mode reads; null reads as no input. Bound by the owner every frame.
    void BindInput(const engine::input::InputState* state) { input_ = state; }
    const engine::input::InputState& Input() const;

private:
    /// Steps 2 to 6 of the dispatch.
    void Dispatch(InputEventData& record, Hook& hook);
    /// Utils::IsPointerOverUI, or the kept answer while nothing it depends on changed.
    bool PointerOverUi() const;

    const engine::input::InputState* input_ = nullptr;
    /// The last answer of the UI ray cast and what it was taken against.
    struct UiAnswer {
        bool valid = false;
        bool overUi = false;
        const void* world = nullptr;  // identity only
        uint64_t structureVersion = 0;
        glm::vec2 pointer{0.0f};
        glm::ivec2 screen{0};
    };
    mutable UiAnswer uiAnswer_;
    bool startDelivered_ = false;  // a start record passed the filter and its end has not
};

}  // namespace GameFramework::InputFramework

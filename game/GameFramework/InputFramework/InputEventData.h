#pragma once
// The input event records: one class per input mode and lifecycle state (TappingStartData ...
// SwipingEndData) over the common InputEventData. Consumers tell them apart by class
// (As<DraggingUpdateData>()).
//
// A record lives only for its dispatch: the modes build it on the stack, the dispatch fills in
// the screen position (and the ray hit when asked), the subscribers read it, nobody keeps it.
// That is why no record is allocated in the frame loop.
//
// Screen positions are pixels, x right, y up, origin bottom-left; world positions are metres.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "GameFramework/InputFramework/InputEnums.h"

namespace GameFramework::InputFramework {

class InputEventData {
public:
    InputEventData(InputModeType modeType, InputLifecycleState state, bool isInputTakingPlace,
                   engine::SceneObject* inputHitGameObject, glm::vec2 screenPosition, glm::vec3 inputWorldLocation);
    InputEventData(InputModeType modeType, InputLifecycleState state, bool isInputTakingPlace);
    virtual ~InputEventData() = default;

    InputModeType ModeType() const { return modeType_; }
    InputLifecycleState LifecycleState() const { return lifecycleState_; }
    /// Always true in start and end records; in update records false for the frames that report
    /// the absence of input.
    bool IsInputTakingPlace() const { return isInputTakingPlace_; }
    /// What the ray through ScreenPosition hit; set only by modes with requiresRaycast.
    engine::SceneObject* InputHitGameObject() const { return inputHitGameObject_.get(); }
    void SetInputHitGameObject(engine::SceneObject* object) { inputHitGameObject_ = object; }
    glm::vec2 ScreenPosition() const { return screenPosition_; }
    void SetScreenPosition(glm::vec2 screenPosition) { screenPosition_ = screenPosition; }
    /// The world point the ray hit; zero when it hit nothing or no ray was cast.
    glm::vec3 InputWorldLocation() const { return inputWorldLocation_; }
    void SetInputWorldLocation(glm::vec3 location) { inputWorldLocation_ = location; }
    void SetInputHitInfo(engine::SceneObject* inputHitGameObject, glm::vec3 inputWorldLocation);

    /// This record as a T (a record class of this file), or nullptr.
    template <class T>
    T* As() { return dynamic_cast<T*>(this); }
    template <class T>
    const T* As() const { return dynamic_cast<const T*>(this); }
    template <class T>
    bool Is() const { return As<T>() != nullptr; }

private:
    InputModeType modeType_;
    InputLifecycleState lifecycleState_;
    bool isInputTakingPlace_;
    engine::Ref<engine::SceneObject> inputHitGameObject_;
    glm::vec2 screenPosition_{0.0f};
    glm::vec3 inputWorldLocation_{0.0f};
};

class InputStartData : public InputEventData {
public:
    InputStartData(InputModeType modeType, bool isInputTakingPlace, engine::SceneObject* hit, glm::vec2 screenPosition,
                   glm::vec3 worldLocation)
        : InputEventData(modeType, InputLifecycleState::Start, isInputTakingPlace, hit, screenPosition, worldLocation) {}
    InputStartData(InputModeType modeType, bool isInputTakingPlace)
        : InputEventData(modeType, InputLifecycleState::Start, isInputTakingPlace) {}
};

class InputUpdateData : public InputEventData {
public:
    /// The state argument is accepted for symmetry with the base and ignored: always Update.
    InputUpdateData(InputModeType modeType, InputLifecycleState /*ignored*/, bool isInputTakingPlace,
                    engine::SceneObject* hit, glm::vec2 screenPosition, glm::vec3 worldLocation)
        : InputEventData(modeType, InputLifecycleState::Update, isInputTakingPlace, hit, screenPosition, worldLocation) {}
    InputUpdateData(InputModeType modeType, bool isInputTakingPlace)
        : InputEventData(modeType, InputLifecycleState::Update, isInputTakingPlace) {}
};

class InputEndData : public InputEventData {
public:
    InputEndData(InputModeType modeType, bool isInputTakingPlace, engine::SceneObject* hit, glm::vec2 screenPosition,
                 glm::vec3 worldLocation)
        : InputEventData(modeType, InputLifecycleState::End, isInputTakingPlace, hit, screenPosition, worldLocation) {}
    InputEndData(InputModeType modeType, bool isInputTakingPlace)
        : InputEventData(modeType, InputLifecycleState::End, isInputTakingPlace) {}
};

// ---- Tapping ----------------------------------------------------------------------------------

class TappingStartData : public InputStartData {
public:
    TappingStartData() : InputStartData(InputModeType::Tapping, true) {}
};

class TappingUpdateData : public InputUpdateData {
public:
    explicit TappingUpdateData(bool isInputTakingPlace) : InputUpdateData(InputModeType::Tapping, isInputTakingPlace) {}
};

class TappingEndData : public InputEndData {
public:
    TappingEndData() : InputEndData(InputModeType::Tapping, true) {}
};

// ---- Dragging ---------------------------------------------------------------------------------

class DraggingStartData : public InputStartData {
public:
    DraggingStartData() : InputStartData(InputModeType::Dragging, true) {}
};

class DraggingUpdateData : public InputUpdateData {
public:
    DraggingUpdateData(bool isInputTakingPlace, glm::vec2 direction, glm::vec2 deltaDirection, float magnitude)
        : InputUpdateData(InputModeType::Dragging, isInputTakingPlace),
          direction_(direction),
          frameDelta_(deltaDirection),
          magnitude_(magnitude) {}

    /// Unit vector from the press point toward the finger; zero at the press point.
    glm::vec2 Direction() const { return direction_; }
    /// The finger's motion this frame, reversed (previous minus current) and scaled from pixels
    /// by Dragging's pixel-to-unit ratio.
    glm::vec2 FrameDelta() const { return frameDelta_; }
    /// Offset from the press point over the stick radius, 0..1.
    float Magnitude() const { return magnitude_; }

private:
    glm::vec2 direction_;
    glm::vec2 frameDelta_;
    float magnitude_;
};

class DraggingEndData : public InputEndData {
public:
    DraggingEndData() : InputEndData(InputModeType::Dragging, true) {}
};

// ---- Swiping ----------------------------------------------------------------------------------

class SwipingStartData : public InputStartData {
public:
    SwipingStartData() : InputStartData(InputModeType::Swiping, true) {}
};

class SwipingUpdateData : public InputUpdateData {
public:
    SwipingUpdateData(bool isInputTakingPlace, glm::vec2 difference, SwipeDirection potentialSwipeDirection)
        : InputUpdateData(InputModeType::Swiping, isInputTakingPlace),
          difference_(difference),
          potentialSwipeDirection_(potentialSwipeDirection) {}

    /// Pixels: press position minus current position (it points against the stroke).
    glm::vec2 Difference() const { return difference_; }
    SwipeDirection PotentialSwipeDirection() const { return potentialSwipeDirection_; }

private:
    glm::vec2 difference_;
    SwipeDirection potentialSwipeDirection_;
};

class SwipingEndData : public InputEndData {
public:
    SwipingEndData(bool wasTap, SwipeDirection swipeDirection)
        : InputEndData(InputModeType::Swiping, true), wasTap_(wasTap), swipeDirection_(swipeDirection) {}

    /// The stroke was released short of the swipe distance.
    bool WasTap() const { return wasTap_; }
    SwipeDirection GetSwipeDirection() const { return swipeDirection_; }

private:
    bool wasTap_;
    SwipeDirection swipeDirection_;
};

}  // namespace GameFramework::InputFramework

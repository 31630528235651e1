#pragma once
// Quick strokes of finger 0 classified into left, right, up or down. A stroke starts when
// finger 0 goes down and ends as soon as it has covered minSwipeDistance (while the finger is
// still down), when it is canceled, or, when released short, with a WasTap end record
// (generateEventEvenIfSwipeNotComplete). Every other touch reports an update without input.
//
// The desktop handler (useDesktopHandler) stands in on machines without a touch screen: the
// arrow keys as finished strokes, or the mouse as finger 0 (debugWithMouse).
//
// Direction of a difference (press minus current position, so it points against the stroke),
// with n the normalised difference, r = n.x, u = n.y and s = angularSensitivity, first match:
//   Up    -1 <= u <= s      and  -s <= r <  s
//   Right -s <= u <= s      and  -1 <= r <= -s
//   Down  1 - s <= u <= 1   and  -s <= r <= s
//   Left  -s <= u <= s      and  1 - s <= r <= 1
// so each row names the direction the finger moved. With s = 0.25 only strokes within about 14
// degrees of an axis are classified; the rows are not symmetric for large s.

#include <glm/vec2.hpp>

#include "GameFramework/InputFramework/InputMode.h"

namespace GameFramework::InputFramework {

class Swiping : public InputMode {
public:
    // Designer fields.
    /// The stroke distance is the screen width divided by this, > 0.
    float swipeScreenWidthModifier = 20.0f;
    /// Tolerance of the direction test, 0..1.
    float angularSensitivity = 0.25f;
    /// Desktop handler: the mouse stands for finger 0 instead of the arrow keys.
    bool debugWithMouse = true;
    /// A stroke released short of the distance ends with WasTap (direction None) instead of
    /// fading out without an end record.
    bool generateEventEvenIfSwipeNotComplete = true;
    /// Classify into Left / Right only.
    bool horizontalSwipe = false;
    /// Swap Left and Right in the horizontal classification.
    bool invertHorizontalSwipe = false;
    /// Run the desktop handler instead of the touch handler (no touch screen).
    bool useDesktopHandler = false;

    const char* ToString() const override { return "Swiping"; }
    InputModeType ModeType() const override { return InputModeType::Swiping; }
    /// Computes minSwipeDistance from the screen width.
    void Init() override;
    void Update(float dt) override;

    SwipeDirection CalculateSwipeDirection(glm::vec2 difference) const;
    /// Pixels; 0 until the screen width is known.
    float MinSwipeDistance() const { return minSwipeDistance; }
    bool IsTrackingStroke() const { return calculateSwipe; }

    void HandleSwipeTouchInput();
    void HandleSwipeEditorInput();

private:
    /// Rules 3.1 and 3.3 to 3.5 of a tracked stroke at `position`; `canceled` / `ended` give the phase.
    void TrackStroke(glm::vec2 position, bool canceled, bool ended);
    void BeginStroke(glm::vec2 position);
    void EndStroke(bool wasTap, SwipeDirection direction);
    void UpdateWithoutInput(SwipeDirection direction);
    bool MinDistanceKnown();

    glm::vec2 startPosition{0.0f};
    glm::vec2 endPosition{0.0f};
    bool calculateSwipe = false;
    float minSwipeDistance = 0.0f;
};

}  // namespace GameFramework::InputFramework

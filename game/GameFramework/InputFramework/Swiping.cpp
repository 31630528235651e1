/*
 * Follows a single press and reports it as start, update and end records through the base class.
 * Update picks the touch or the desktop handler; both open a stroke with BeginStroke and feed
 * later positions to TrackStroke, which decides whether the stroke ends or goes on. calculateSwipe
 * marks the open stroke, and positions that arrive while it is false are not tracked.
 */
#include "GameFramework/InputFramework/Swiping.h"

#include <glm/geometric.hpp>

#include "engine/input/InputState.h"

namespace GameFramework::InputFramework {

using engine::input::Key;
using engine::input::TouchPhase;

// Zero makes MinDistanceKnown compute the distance again, so a repeated Init picks up a changed
// screen width or modifier.
void Swiping::Init() {
    minSwipeDistance = 0.0f;
    MinDistanceKnown();
}

bool Swiping::MinDistanceKnown() {
    // The screen size may be unknown when the manager is created (no window event yet); it is
    // taken once it is. Until then no stroke can end by distance: a distance of 0 would end
    // every stroke at its first frame.
    if (minSwipeDistance > 0.0f) return true;
    const float width = static_cast<float>(Input().screenSize().x);
    if (width <= 0.0f || swipeScreenWidthModifier <= 0.0f) return false;
    // A width of 1080 with the modifier 20 gives 54 pixels. The result is kept, so a later change
    // of width has no effect until Init runs again.
    minSwipeDistance = width / swipeScreenWidthModifier;
    return true;
}

SwipeDirection Swiping::CalculateSwipeDirection(glm::vec2 difference) const {
    const float length = glm::length(difference);
    // Dividing by a length of zero would give NaN, which fails every range test below.
    const glm::vec2 n = length > 0.00001f ? difference / length : glm::vec2(0.0f);
    const float r = n.x;
    const float u = n.y;
    const float s = angularSensitivity;
    if (horizontalSwipe) {
        const bool right = r >= 0.0f;
        return (right != invertHorizontalSwipe) ? SwipeDirection::Right : SwipeDirection::Left;
    }
    auto within = [](float v, float lo, float hi) { return lo <= v && v <= hi; };
    // Traced with s = 0.25: press at (100, 100), now at (160, 100), so n = (-1, 0). Up fails
    // because r is below -0.25; Right matches. A diagonal n of about (-0.71, -0.71) fits no row
    // and gives None.
    if (within(u, -1.0f, s) && -s <= r && r < s) return SwipeDirection::Up;
    if (within(u, -s, s) && within(r, -1.0f, -s)) return SwipeDirection::Right;
    if (within(u, 1.0f - s, 1.0f) && within(r, -s, s)) return SwipeDirection::Down;
    if (within(u, -s, s) && within(r, 1.0f - s, 1.0f)) return SwipeDirection::Left;
    return SwipeDirection::None;
}

void Swiping::Update(float /*dt*/) {
    MinDistanceKnown();
    if (useDesktopHandler)
        HandleSwipeEditorInput();
    else
        HandleSwipeTouchInput();
}

void Swiping::BeginStroke(glm::vec2 position) {
    startPosition = position;
    calculateSwipe = true;
    SwipingStartData start;
    CallInputStart(&start);
}

void Swiping::EndStroke(bool wasTap, SwipeDirection direction) {
    // Cleared before the record goes out, so handlers see the stroke as closed. A finger that
    // stays down after covering the distance is then ignored until its next Began.
    calculateSwipe = false;
    SwipingEndData end(wasTap, direction);
    CallInputEnd(&end);
}

void Swiping::UpdateWithoutInput(SwipeDirection direction) {
    SwipingUpdateData update(false, glm::vec2(0.0f), direction);
    CallInputUpdate(&update);
}

void Swiping::TrackStroke(glm::vec2 position, bool canceled, bool ended) {
    endPosition = position;
    const glm::vec2 difference = startPosition - position;
    // The order decides the outcome: a cancel wins over the distance, and the distance wins over a
    // release, so a stroke that reaches it in its release frame is a swipe and not a tap.
    if (canceled) {
        EndStroke(false, SwipeDirection::None);
    } else if (MinDistanceKnown() && glm::length(difference) >= minSwipeDistance) {
        EndStroke(false, CalculateSwipeDirection(difference));
    } else if (ended && generateEventEvenIfSwipeNotComplete) {
        EndStroke(true, SwipeDirection::None);
    } else {
        SwipingUpdateData update(true, difference, CalculateSwipeDirection(difference));
        CallInputUpdate(&update);
    }
}

void Swiping::HandleSwipeTouchInput() {
    // The touch list may not change during the loop: dispatch runs game code, but that code
    // cannot write the input state of this frame.
    for (const engine::input::Touch& touch : Input().touches()) {
        // Two extra fingers mean two of these updates in the same frame.
        if (touch.fingerId != 0) {
            UpdateWithoutInput(SwipeDirection::None);
            continue;
        }
        if (touch.phase == TouchPhase::Began) {
            BeginStroke(touch.position);
        } else if (calculateSwipe) {
            TrackStroke(touch.position, touch.phase == TouchPhase::Canceled, touch.phase == TouchPhase::Ended);
        }
    }
}

void Swiping::HandleSwipeEditorInput() {
    const engine::input::InputState& in = Input();
    if (!debugWithMouse) {
        static constexpr struct {
            Key key;
            SwipeDirection direction;
        } kArrows[] = {{Key::Left, SwipeDirection::Left},
                       {Key::Right, SwipeDirection::Right},
                       {Key::Up, SwipeDirection::Up},
                       {Key::Down, SwipeDirection::Down}};
        // The table order breaks ties: with Left and Up pressed in one frame, Left is reported and
        // Up is dropped. These end records have no start record before them.
        for (const auto& arrow : kArrows)
            if (in.keyPressedThisFrame(arrow.key)) {
                SwipingEndData end(false, arrow.direction);
                CallInputEnd(&end);
                return;
            }
        UpdateWithoutInput(SwipeDirection::Down);
        return;
    }
    if (in.mouseButtonPressedThisFrame()) {
        BeginStroke(in.mousePosition());
        return;
    }
    const bool released = in.mouseButtonReleasedThisFrame();
    // Also taken while the button is still held after the stroke has ended by distance; a new
    // press is needed to track again.
    if (!calculateSwipe || !(in.mouseButtonHeld() || released)) {
        UpdateWithoutInput(SwipeDirection::None);
        return;
    }
    TrackStroke(in.mousePosition(), false, released);
}

}  // namespace GameFramework::InputFramework

/*
 * Drives InputState directly, without a system or a script, and checks what a reader sees between
 * one beginFrame() and the next. Presses, moves and releases change the current frame, while
 * beginFrame() drops what has ended, clears the one-frame flags and deltas, and applies what had
 * to wait. The rule behind many of the cases is that a press stays visible for a whole frame, so a
 * move or release arriving in the same frame is held back until the next one. Touches and the
 * mouse pointer are linked: a finger can drive the pointer and its button.
 */
#include "engine/input/InputState.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine::input {
namespace {

TEST(InputState, TouchThatBeginsAndEndsInOneFrameIsReportedOverTwoFrames) {
    InputState state;
    state.beginFrame();
    state.pressTouch(0, {100, 200});
    // The touch began in this frame, so its release waits. The press point (100, 200) is reported
    // now, and (104, 200) with a delta of 4 comes after the next beginFrame().
    state.releaseTouch(0, {104, 200});

    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(state.touch(0).position, glm::vec2(100, 200));
    EXPECT_TRUE(state.mouseButtonPressedThisFrame());
    EXPECT_TRUE(state.mouseButtonHeld());

    state.beginFrame();
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(state.touch(0).position, glm::vec2(104, 200));
    EXPECT_EQ(state.touch(0).delta, glm::vec2(4, 0));
    EXPECT_TRUE(state.mouseButtonReleasedThisFrame());
    EXPECT_FALSE(state.mouseButtonHeld());
    EXPECT_EQ(state.mousePosition(), glm::vec2(104, 200));

    state.beginFrame();
    EXPECT_EQ(state.touchCount(), 0);
    EXPECT_FALSE(state.mouseButtonReleasedThisFrame());
}

TEST(InputState, TouchGoesBeganStationaryMovedWithDeltaSinceLastFrame) {
    InputState state;
    // Pressed before the first beginFrame(), so that call already ends the Began frame.
    state.pressTouch(3, {10, 10});
    state.beginFrame();
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(state.touch(0).delta, glm::vec2(0, 0));

    state.moveTouch(3, {15, 12});
    // Delta is measured from where the frame started, not from the last event: two moves from (10,
    // 10) by way of (15, 12) to (20, 20) give (10, 10), not (5, 8).
    state.moveTouch(3, {20, 20});
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(state.touch(0).position, glm::vec2(20, 20));
    EXPECT_EQ(state.touch(0).delta, glm::vec2(10, 10));

    state.beginFrame();
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(state.touch(0).delta, glm::vec2(0, 0));
    EXPECT_EQ(state.touch(0).position, glm::vec2(20, 20));
}

TEST(InputState, MotionDuringTheBeganFrameKeepsThePressPointAndMovesNextFrame) {
    InputState state;
    state.pressTouch(0, {0, 0});
    // Applying this move at once would either hide the Began phase or shift the press point, so
    // position and delta change a frame later.
    state.moveTouch(0, {5, 0});
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(state.touch(0).position, glm::vec2(0, 0));

    state.beginFrame();
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(state.touch(0).position, glm::vec2(5, 0));
    EXPECT_EQ(state.touch(0).delta, glm::vec2(5, 0));
    EXPECT_EQ(state.mousePosition(), glm::vec2(5, 0));
}

TEST(InputState, EndedTouchLeavesNextFrameAndTheOthersKeepTheirOrder) {
    InputState state;
    state.pressTouch(0, {1, 1});
    state.pressTouch(1, {2, 2});
    state.pressTouch(2, {3, 3});
    state.beginFrame();
    // This finger went down in an earlier frame, so its release shows immediately, and the touch
    // is still counted until the next beginFrame().
    state.releaseTouch(1, {2, 2});
    EXPECT_EQ(state.touchCount(), 3);
    EXPECT_EQ(state.findTouch(1)->phase, TouchPhase::Ended);

    state.beginFrame();
    ASSERT_EQ(state.touchCount(), 2);
    EXPECT_EQ(state.touch(0).fingerId, 0);
    // Index 1 held finger 1 a frame ago and holds finger 2 now. An index is good for one frame;
    // code that follows a finger over time has to look it up by id.
    EXPECT_EQ(state.touch(1).fingerId, 2);
    EXPECT_EQ(state.findTouch(1), nullptr);
}

TEST(InputState, FirstFingerDrivesThePointerUntilItLifts) {
    InputState state;
    state.pressTouch(0, {10, 10});
    // Finger 1 lands while finger 0 has the pointer, so neither the position nor the button reacts
    // to it.
    state.pressTouch(1, {50, 50});
    EXPECT_EQ(state.mousePosition(), glm::vec2(10, 10));
    EXPECT_TRUE(state.mouseButtonPressedThisFrame());

    state.beginFrame();
    state.moveTouch(1, {60, 60});
    EXPECT_EQ(state.mousePosition(), glm::vec2(10, 10));
    state.moveTouch(0, {20, 10});
    EXPECT_EQ(state.mousePosition(), glm::vec2(20, 10));
    EXPECT_EQ(state.mouseDelta(), glm::vec2(10, 0));

    state.beginFrame();
    state.releaseTouch(0, {25, 10});
    // The pointer's button goes up with finger 0 even though finger 1 is still down.
    EXPECT_TRUE(state.mouseButtonReleasedThisFrame());
    EXPECT_FALSE(state.mouseButtonHeld());

    // The second finger is still down but does not take the pointer over.
    state.beginFrame();
    state.moveTouch(1, {70, 70});
    EXPECT_EQ(state.mousePosition(), glm::vec2(25, 10));
    EXPECT_FALSE(state.mouseButtonHeld());

    // A touch that is itself made from the mouse never drives the pointer.
    state.pressTouch(0, {5, 5}, /*drivesPointer=*/false);
    // Finger 0 could be pressed again because its ended touch was dropped at the last
    // beginFrame().
    EXPECT_FALSE(state.mouseButtonHeld());
}

TEST(InputState, ButtonAndKeyPressedAndReleasedInOneFrameStayVisibleForAFrame) {
    InputState state;
    state.setMouseButton(true);
    state.setMouseButton(false);
    state.pressKey(Key::P);
    state.releaseKey(Key::P);
    EXPECT_TRUE(state.mouseButtonPressedThisFrame());
    // The button still reads as held although it was let go, because the release waits for the
    // next frame. Keys follow the same rule.
    EXPECT_TRUE(state.mouseButtonHeld());
    EXPECT_FALSE(state.mouseButtonReleasedThisFrame());
    EXPECT_TRUE(state.keyPressedThisFrame(Key::P));
    EXPECT_TRUE(state.keyHeld(Key::P));
    EXPECT_FALSE(state.keyReleasedThisFrame(Key::P));

    state.beginFrame();
    EXPECT_FALSE(state.mouseButtonPressedThisFrame());
    EXPECT_FALSE(state.mouseButtonHeld());
    EXPECT_TRUE(state.mouseButtonReleasedThisFrame());
    EXPECT_FALSE(state.keyPressedThisFrame(Key::P));
    EXPECT_FALSE(state.keyHeld(Key::P));
    EXPECT_TRUE(state.keyReleasedThisFrame(Key::P));

    state.beginFrame();
    EXPECT_FALSE(state.mouseButtonReleasedThisFrame());
    EXPECT_FALSE(state.keyReleasedThisFrame(Key::P));
}

TEST(InputState, HeldKeyIsReleasedInTheFrameOfItsRelease) {
    InputState state;
    state.pressKey(Key::Left);
    state.pressKey(Key::Left);  // a repeat changes nothing
    state.beginFrame();
    EXPECT_TRUE(state.keyHeld(Key::Left));
    EXPECT_FALSE(state.keyPressedThisFrame(Key::Left));
    // The press was in an earlier frame, so nothing has to wait: held turns false and released
    // turns true at once.
    state.releaseKey(Key::Left);
    EXPECT_FALSE(state.keyHeld(Key::Left));
    EXPECT_TRUE(state.keyReleasedThisFrame(Key::Left));
    EXPECT_FALSE(state.keyHeld(Key::Right));
}

TEST(InputState, LowestFreeFingerIdCountsTouchesThatAreStillReported) {
    InputState state;
    state.pressTouch(0, {});
    state.pressTouch(1, {});
    EXPECT_EQ(state.lowestFreeFingerId(), 2);
    state.beginFrame();
    state.releaseTouch(0, {});
    EXPECT_EQ(state.lowestFreeFingerId(), 2);  // finger 0 is reported as Ended this frame
    state.beginFrame();
    // The id becomes free once the Ended touch is gone. Handing it out earlier would put two
    // touches with the same id in one frame.
    EXPECT_EQ(state.lowestFreeFingerId(), 0);
}

TEST(InputState, CancelAllCancelsTouchesAndReleasesButtonAndKeys) {
    InputState state;
    state.pressTouch(0, {1, 1});
    state.pressTouch(1, {2, 2});
    state.pressKey(Key::Space);
    state.beginFrame();
    state.pressTouch(2, {3, 3});
    // Fingers 0 and 1 are from an earlier frame and are canceled now. Finger 2 began in this
    // frame, so its cancel waits like a release would.
    state.cancelAll();
    EXPECT_EQ(state.findTouch(0)->phase, TouchPhase::Canceled);
    EXPECT_EQ(state.findTouch(1)->phase, TouchPhase::Canceled);
    EXPECT_EQ(state.findTouch(2)->phase, TouchPhase::Began);  // began this frame: canceled next frame
    EXPECT_TRUE(state.mouseButtonReleasedThisFrame());
    EXPECT_TRUE(state.keyReleasedThisFrame(Key::Space));

    state.beginFrame();
    // Fingers 0 and 1 are gone; the one touch left is finger 2 with its delayed cancel.
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Canceled);
    state.beginFrame();
    EXPECT_EQ(state.touchCount(), 0);
}

TEST(InputState, TouchesBeyondCapacityAndDuplicateIdsAreRefusedWithAWarning) {
    LogCapture log;
    InputState state;
    for (int id = 0; id < InputState::kMaxTouches; ++id) EXPECT_TRUE(state.pressTouch(id, {}));
    EXPECT_FALSE(state.pressTouch(InputState::kMaxTouches, {}));
    // The table is full at this point, yet finger 3 is expected to get the duplicate message and
    // not the one about capacity, so the duplicate check has to come first.
    EXPECT_FALSE(state.pressTouch(3, {}));
    EXPECT_EQ(state.touchCount(), InputState::kMaxTouches);
    // With ids 0 to 9 all down, no id is left and the answer is -1.
    EXPECT_EQ(state.lowestFreeFingerId(), -1);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"InputState: more than 10 touches; finger 10 ignored",
                                        "InputState: finger 3 is already down; second press ignored"}));
}

}  // namespace
}  // namespace engine::input

/*
 * Plays scripted taps, holds, drags, swipes and arrow keys into an input world and checks which
 * records the tapping, dragging and swiping modes dispatch. In the usual path a manager builds its
 * modes from JSON, a recorder is attached to each mode, the script is played frame by frame, and
 * the recorded words are compared in order. Recorders see only what is dispatched after they are
 * attached, so they are attached before any script plays. Idle records are kept in a recorder's
 * seen list but left out of words(), which is why a test about idle frames reads seen. The modes
 * share one input state, so a single gesture is usually judged by several of them at once.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "InputTestWorld.h"

using namespace GameFramework::InputFramework;
using engine::input::Key;
using engine::input::ScriptedInput;
using inputtest::InputWorld;
using inputtest::Recorder;
using Words = std::vector<std::string>;

namespace {

/// A manager with Tapping, Dragging and Swiping (in that order) and a recorder on each.
struct ThreeModes {
    // Must be declared before manager, whose initializer calls into it; members are initialized in
    // the order of declaration.
    InputWorld w;
    InputManager* manager = w.manager(R"([{"type": "Tapping"}, {"type": "Dragging"}, {"type": "Swiping"}])");
    Recorder taps, drags, swipes;

    // A constructor cannot use the ASSERT macros, so a failed build is recorded with EXPECT and
    // the recorders stay unattached. The attach order follows the order of the modes in the JSON.
    ThreeModes() {
        EXPECT_NE(manager, nullptr);
        if (!manager) return;
        taps.attach(*manager->InputModes().at(0), w.input.state());
        drags.attach(*manager->InputModes().at(1), w.input.state());
        swipes.attach(*manager->InputModes().at(2), w.input.state());
    }
    // The unchecked casts here and below depend on the JSON order: position 1 is Dragging and
    // position 2 is Swiping. Reordering the JSON would make them wrong without a compile error.
    Dragging& dragging() { return *static_cast<Dragging*>(manager->InputModes()[1]); }
    Swiping& swiping() { return *static_cast<Swiping*>(manager->InputModes()[2]); }
};

// One frame per step: a move lands on each frame after the press, and the finger lifts one
// frame after the last move (a release in the frame of a move would hide that move's position).
ScriptedInput dragOverFrames(glm::vec2 from, glm::vec2 to, int steps, int finger = 0) {
    return ScriptedInput().drag(from, to, 0.0, steps * inputtest::kFrame, steps, finger, inputtest::kFrame);
}

}  // namespace

TEST(InputManager, BuildsItsModesFromDataInOrderAndAlwaysListsTheSameObjects) {
    ThreeModes s;
    ASSERT_NE(s.manager, nullptr);
    // Keeps a copy of the pointers, so the comparison further down checks that a second call lists
    // the same objects in the same order, not merely equal types.
    const std::vector<InputMode*> first = s.manager->InputModes();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_STREQ(first[0]->ToString(), "Tapping");
    EXPECT_STREQ(first[1]->ToString(), "Dragging");
    EXPECT_STREQ(first[2]->ToString(), "Swiping");
    EXPECT_EQ(s.manager->InputModes(), first);
    // The threshold is a twentieth of the 1080 pixel screen width, which is 54 pixels. The swipe
    // tests choose their distances around this number.
    EXPECT_FLOAT_EQ(s.swiping().MinSwipeDistance(), 1080.0f / 20.0f) << "Init ran on creation";
}

// A deactivated manager is silent even about idle frames, which an active one reports. So the
// lists must be wholly empty, and a single frame after Activate is enough to add one record.
TEST(InputManager, DeactivatedItProducesNoRecordsAtAll) {
    ThreeModes s;
    s.manager->Deactivate();
    s.w.play(ScriptedInput().tap({300, 300}, 0.0).swipe({540, 900}, {540, 1200}, 0.2));
    EXPECT_TRUE(s.taps.seen.empty());
    EXPECT_TRUE(s.drags.seen.empty());
    EXPECT_TRUE(s.swipes.seen.empty());

    s.manager->Activate();
    s.w.frame();
    EXPECT_EQ(s.taps.seen.size(), 1u) << "an idle update again";
}

TEST(Tapping, ATapGivesStartAndEndAndTheStickReportsNoDrag) {
    ThreeModes s;
    s.w.play(ScriptedInput().tap({300, 300}, 0.0));
    // The final idle record is missing from this list because words() skips it; the next check
    // finds it in seen.
    EXPECT_EQ(s.taps.words(), (Words{"TapStart", "TapEnd"}));
    EXPECT_EQ(s.taps.seen.back().word, "TapIdle") << "every later frame reports no input";
    EXPECT_EQ(s.taps.seen.front().screen, glm::vec2(300, 300));

    // The stick saw a press and a release at one point: start and end, and no update with input.
    EXPECT_EQ(s.drags.words(), (Words{"DragStart", "DragEnd"}));
    for (const auto& r : s.drags.withWord("Drag")) EXPECT_EQ(r.direction, glm::vec2(0.0f));
}

TEST(Tapping, AHeldPressReportsEveryFrameUntilItLifts) {
    ThreeModes s;
    // Down in frame 0, held in frames 1 to 3, lifted in frame 4.
    s.w.play(ScriptedInput().hold({300, 300}, 0.0, 4 * inputtest::kFrame));
    EXPECT_EQ(s.taps.words(), (Words{"TapStart", "TapHold", "TapHold", "TapHold", "TapEnd"}));
    const auto& seen = s.taps.seen;
    EXPECT_EQ(seen.front().word, "TapStart") << "no idle update before the press in its frame";
    EXPECT_EQ(seen.back().word, "TapIdle");
}

// The stick measures two things. Direction and magnitude come from the offset to the press point,
// while frameDelta comes from the movement since the last frame, so the magnitude stays at 1 once
// it is clamped but the delta keeps its size.
TEST(Dragging, ADragBeyondTheStickRadiusGivesStartUpdatesAndEndWithDirectionAndDeltas) {
    ThreeModes s;
    s.w.play(dragOverFrames({400, 800}, {500, 800}, 5));  // 20 px to the right per frame
    EXPECT_EQ(s.drags.words(), (Words{"DragStart", "Drag", "Drag", "Drag", "Drag", "Drag", "DragEnd"}));

    // The frame of the press carries the start and then an update without input.
    ASSERT_GE(s.drags.seen.size(), 2u);
    EXPECT_EQ(s.drags.seen[0].word, "DragStart");
    EXPECT_EQ(s.drags.seen[1].word, "DragIdle");

    // Scales pixels by screen width: a third of the screen (0.33 × 1080 = 356.4 pixels) is worth
    // 30 units, so one pixel is about 0.084 and a 20 pixel step about 1.68.
    const float ratio = 30.0f / (0.33f * 1080.0f);
    EXPECT_FLOAT_EQ(s.dragging().DeviceSpecificPixelToModRatio(), ratio);
    const auto updates = s.drags.withWord("Drag");
    ASSERT_EQ(updates.size(), 5u);
    // The offsets are 20, 40, 60, 80 and 100 pixels against a radius of 25, so only the first, 20
    // / 25 = 0.8, lies inside it.
    const float expectedMagnitude[] = {20.0f / 25.0f, 1.0f, 1.0f, 1.0f, 1.0f};  // clamped at the radius
    for (size_t i = 0; i < updates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(updates[i].direction.x, 1.0f);
        EXPECT_FLOAT_EQ(updates[i].direction.y, 0.0f);
        EXPECT_FLOAT_EQ(updates[i].magnitude, expectedMagnitude[i]);
        // The delta points against the finger's motion.
        EXPECT_NEAR(updates[i].frameDelta.x, -20.0f * ratio, 1e-4f);
        EXPECT_FLOAT_EQ(updates[i].frameDelta.y, 0.0f);
        EXPECT_TRUE(updates[i].input);
    }
    // The lift has been processed by now, so the stick must have dropped both its pressed state
    // and its starting point.
    EXPECT_FALSE(s.dragging().IsPressed());
    EXPECT_EQ(s.dragging().StartingPos(), glm::vec3(0.0f)) << "positions are zero while idle";
}

// Magnitude is the offset's length over 25 pixels, limited to 1: 10 pixels give 0.4, and (-30, 30)
// is about 42 pixels long and gives 1. A zero offset must give a zero direction rather than a
// division by zero, and it still counts as input because the finger is down.
TEST(Dragging, DirectionAndMagnitudeFollowTheOffsetFromThePressPoint) {
    struct Case {
        glm::vec2 offset;
        glm::vec2 direction;
        float magnitude;
    };
    const Case cases[] = {
        {{100, 0}, {1, 0}, 1.0f},                            // beyond the 25 px radius
        {{10, 0}, {1, 0}, 0.4f},                             // inside it
        {{0, -10}, {0, -1}, 0.4f},                           // screen down
        {{-30, 30}, {-0.70710678f, 0.70710678f}, 1.0f},      // diagonal, clamped
        {{0, 0}, {0, 0}, 0.0f},                              // held at the press point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        ThreeModes s;
        const glm::vec2 press{500, 900};
        // The finger moves in a single step and lifts two frames later, so the last update
        // describes the full offset with the finger at rest.
        s.w.play(ScriptedInput().drag(press, press + c.offset, 0.0, inputtest::kFrame, 1, 0, 2 * inputtest::kFrame));
        const auto updates = s.drags.withWord("Drag");
        ASSERT_FALSE(updates.empty());
        EXPECT_NEAR(updates.back().direction.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(updates.back().direction.y, c.direction.y, 1e-5f);
        EXPECT_NEAR(updates.back().magnitude, c.magnitude, 1e-5f);
        EXPECT_TRUE(updates.back().input);
    }
}

// The flag also removes the update without input that otherwise follows DragStart in the frame of
// the press, so the count of DragIdle is 0 for the whole drag and not just before it.
TEST(Dragging, WithoutUpdatesOnNoInputIdleFramesDispatchNothing) {
    ThreeModes s;
    s.dragging().SetShouldUpdateEventWhenNoInput(false);
    s.w.frames(3);
    EXPECT_TRUE(s.drags.seen.empty());
    s.w.play(dragOverFrames({400, 800}, {440, 800}, 2));
    EXPECT_EQ(s.drags.count("DragIdle"), 0);
    EXPECT_EQ(s.drags.words(), (Words{"DragStart", "Drag", "Drag", "DragEnd"}));
}

// A stick normally starts on the press itself, which neither mode can see here because it happened
// a frame earlier. With pickUpOngoingInput the held finger is treated as a new start; the plain
// mode keeps waiting for a press.
TEST(Dragging, PicksUpAPressAlreadyHeldOnItsFirstFrameWhenAsked) {
    InputWorld w;
    w.input.setScript(ScriptedInput().hold({200, 200}, 0.0, 1.0));
    w.frame();  // the press happens before the manager exists
    // Two sticks that differ only in the flag read the same input, so the flag alone explains any
    // difference in their records.
    InputManager* manager = w.manager(R"([{"type": "Dragging", "pickUpOngoingInput": true}, {"type": "Dragging"}])");
    ASSERT_NE(manager, nullptr);
    Recorder pickUp, plain;
    pickUp.attach(*manager->InputModes()[0], w.input.state());
    plain.attach(*manager->InputModes()[1], w.input.state());
    w.frame();
    // Start and update with input arrive in the same frame, unlike a fresh press, whose frame
    // carries an update without input.
    EXPECT_EQ(pickUp.words(), (Words{"DragStart", "Drag"}));
    EXPECT_EQ(plain.words(), Words{});
}

// The pixel ratio divides by the screen width, so a width of 0 needs its own path: deltas become
// zero, not infinite. One warning in total means it is not repeated for the three moves.
TEST(Dragging, AnUnknownScreenWidthGivesZeroDeltasAndOneWarning) {
    // Created before the world and the manager, so that a warning logged while they are being set
    // up is counted too.
    engine::LogCapture log;
    InputWorld w({0, 0});
    InputManager* manager = w.manager(R"([{"type": "Dragging"}])");
    Recorder drags;
    drags.attach(*manager->InputModes()[0], w.input.state());
    w.play(dragOverFrames({400, 800}, {460, 800}, 3));
    for (const auto& r : drags.withWord("Drag")) EXPECT_EQ(r.frameDelta, glm::vec2(0.0f));
    EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 1u);
}

// ---- Swiping ------------------------------------------------------------------------------------

TEST(Swiping, AStrokeInEachDirectionEndsWithThatDirectionBeforeTheFingerLifts) {
    struct Case {
        glm::vec2 to;
        bool horizontal;
        bool invert;
        SwipeDirection expected;
    };
    // Every stroke runs 200 pixels along an axis, or 200 along both, well past the 54 that end a
    // swipe. Larger y is up. In horizontal mode, moving from 540 to 740 gives 540 - 740 = -200,
    // which is classed as Left although the finger went right; the invert flag swaps the two
    // results.
    const glm::vec2 from{540, 960};
    const Case cases[] = {
        {{540, 1160}, false, false, SwipeDirection::Up},
        {{540, 760}, false, false, SwipeDirection::Down},
        {{340, 960}, false, false, SwipeDirection::Left},
        {{740, 960}, false, false, SwipeDirection::Right},
        {{740, 1160}, false, false, SwipeDirection::None},  // 45 degrees: outside every row
        // Horizontal classification reads the sign of the difference (press minus current).
        {{740, 960}, true, false, SwipeDirection::Left},
        {{340, 960}, true, false, SwipeDirection::Right},
        {{340, 960}, true, true, SwipeDirection::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.x << "," << c.to.y << " horizontal " << c.horizontal);
        ThreeModes s;
        // Both flags are set before the script plays, since the stroke is classified while it is
        // running.
        s.swiping().horizontalSwipe = c.horizontal;
        s.swiping().invertHorizontalSwipe = c.invert;
        s.w.play(ScriptedInput().swipe(from, c.to, 0.0));
        const auto ends = s.swipes.withWord("SwipeEnd");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].swipe, c.expected);
        EXPECT_FALSE(ends[0].wasTap);
        EXPECT_EQ(ends[0].touchesDown, 1) << "the stroke ends once the distance is reached";
        EXPECT_EQ(s.swipes.words().front(), "SwipeStart");
        EXPECT_EQ(s.swipes.words().back(), "SwipeEnd") << "later phases of the finger are ignored";
    }
}

// A lift before 54 pixels leaves the swipe unfinished. With the flag on, it is reported as an end
// marked as a tap with direction None; with it off, the last word is a plain update and the stroke
// still counts as tracked.
TEST(Swiping, AShortStrokeEndsAsATapOrFadesOutWithoutAnEnd) {
    for (bool generate : {true, false}) {
        SCOPED_TRACE(generate);
        ThreeModes s;
        s.swiping().generateEventEvenIfSwipeNotComplete = generate;
        s.w.play(dragOverFrames({540, 960}, {560, 960}, 2));  // 20 px, short of 54
        const auto ends = s.swipes.withWord("SwipeEnd");
        if (generate) {
            ASSERT_EQ(ends.size(), 1u);
            EXPECT_TRUE(ends[0].wasTap);
            EXPECT_EQ(ends[0].swipe, SwipeDirection::None);
        } else {
            EXPECT_TRUE(ends.empty());
            EXPECT_EQ(s.swipes.words().back(), "Swipe");
            EXPECT_TRUE(s.swiping().IsTrackingStroke()) << "stays set until the next press";
        }
    }
}

// With no movement the difference is zero, and the potential direction is then Up rather than
// None. A listener cannot take the direction of an update as proof that the finger moved.
TEST(Swiping, AStillFingerReportsUpAsItsPotentialDirection) {
    ThreeModes s;
    s.w.play(ScriptedInput().hold({540, 960}, 0.0, 2 * inputtest::kFrame));
    const auto updates = s.swipes.withWord("Swipe");
    ASSERT_FALSE(updates.empty());
    for (const auto& u : updates) EXPECT_EQ(u.swipe, SwipeDirection::Up);
}

// A key has no path to follow, so one press must produce a complete stroke with a single end. Idle
// updates already carry Down, so only the word SwipeEnd tells a real Down stroke from no input.
TEST(Swiping, TheDesktopHandlerTurnsArrowKeysIntoFinishedStrokes) {
    struct Case {
        Key key;
        SwipeDirection expected;
    };
    const Case cases[] = {{Key::Left, SwipeDirection::Left},
                          {Key::Right, SwipeDirection::Right},
                          {Key::Up, SwipeDirection::Up},
                          {Key::Down, SwipeDirection::Down}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        ThreeModes s;
        s.swiping().useDesktopHandler = true;
        s.swiping().debugWithMouse = false;
        s.w.frame();
        ASSERT_EQ(s.swipes.seen.size(), 1u);
        EXPECT_EQ(s.swipes.seen[0].word, "SwipeIdle");
        EXPECT_EQ(s.swipes.seen[0].swipe, SwipeDirection::Down) << "no arrow: an update naming Down";
        // Forgets the idle record of the first frame, so that the records examined next belong to
        // the key press.
        s.swipes.seen.clear();

        s.w.play(ScriptedInput().keyPress(c.key, 0.0));
        const auto ends = s.swipes.withWord("SwipeEnd");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].swipe, c.expected);
    }
}

// Drives the state by hand instead of with a script: press at (500, 500), tick, begin a new frame,
// move, tick. The 100 pixel move passes the threshold of 54, so the stroke ends in the second tick
// while the button is still held.
TEST(Swiping, TheDesktopHandlerWithTheMouseTracksTheButtonAsFingerZero) {
    ThreeModes s;
    s.swiping().useDesktopHandler = true;
    auto& state = s.w.input.state();
    state.moveMouse({500, 500});
    state.setMouseButton(true);
    s.w.world.tick(inputtest::kFrame);
    // Opens the second frame before the mouse moves, so that the press and the move reach the
    // modes in separate ticks.
    state.beginFrame();
    state.moveMouse({500, 600});  // 100 px up
    s.w.world.tick(inputtest::kFrame);
    EXPECT_EQ(s.swipes.words(), (Words{"SwipeStart", "SwipeEnd"}));
    EXPECT_EQ(s.swipes.withWord("SwipeEnd").at(0).swipe, SwipeDirection::Up);
}

// ---- Several fingers ----------------------------------------------------------------------------

TEST(InputModes, TwoFingersKeepTheirOwnIds) {
    ThreeModes s;
    // Finger 0 presses and strokes right; finger 1 taps elsewhere meanwhile and is still down
    // when finger 0 lifts.
    ScriptedInput script;
    // 200 pixels in 8 moves are 25 per move, so the swipe passes its 54 pixel threshold on the
    // third move, at 75, long before finger 0 lifts.
    script.drag({300, 900}, {500, 900}, 0.0, 8 * inputtest::kFrame, 8, 0);
    // Finger 1 is held far from finger 0's path, so a mode that mixed the two up would show a
    // wrong position or direction.
    script.hold({800, 1500}, 2 * inputtest::kFrame, 12 * inputtest::kFrame, 1);
    s.w.play(std::move(script));

    // Tapping follows finger 0 by its id: one tap, though finger 1 lifts later.
    EXPECT_EQ(s.taps.count("TapStart"), 1);
    EXPECT_EQ(s.taps.count("TapEnd"), 1);
    // The start must carry the point where finger 0 pressed; (800, 1500) here would mean that the
    // second finger had been followed.
    for (const auto& r : s.taps.withWord("TapStart")) EXPECT_EQ(r.screen, glm::vec2(300, 900));

    // The stick follows the pointer, which finger 0 drives: always to the right.
    for (const auto& r : s.drags.withWord("Drag")) EXPECT_EQ(r.direction, glm::vec2(1, 0));
    // Exactly one start and one end show that the second finger's press and lift neither restart
    // the stick nor cut its drag short.
    EXPECT_EQ(s.drags.count("DragStart"), 1);
    EXPECT_EQ(s.drags.count("DragEnd"), 1);

    // Swiping: finger 0's stroke ends right; finger 1 only adds updates without input.
    const auto ends = s.swipes.withWord("SwipeEnd");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].swipe, SwipeDirection::Right);
    EXPECT_EQ(s.swipes.count("SwipeStart"), 1);
    // A lower bound is used because idle frames also follow the end of the script, and their exact
    // number is not what is being tested.
    EXPECT_GE(s.swipes.count("SwipeIdle"), 12);
}

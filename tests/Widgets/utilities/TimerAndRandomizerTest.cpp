/*
 * Checks a timer that fires an event after a wait, and a random integer source that can avoid
 * repeating itself. The timer tests count events through a listener while stepping the world in
 * eighths of a second, covering the choice of clock, overlapping waits, the game start and
 * destruction. The randomizer tests call the component directly and judge it by the range, the set
 * of values seen and the stored previous result.
 */
#include <climits>
#include <set>

#include "Widgets/Randomizer.h"
#include "Widgets/Timer.h"

#include "UtilitiesFixture.h"

using namespace engine;
using utilitiestest::UtilitiesWorld;

namespace {

constexpr float kStep = 0.125f;  // exact: 20 steps are 2.5 s

class TimerTest : public UtilitiesWorld {
protected:
    // The listener keeps a reference to the caller's counter, so that counter has to live for as
    // long as the timer can fire.
    Timer& make(int& fired) {
        auto* t = world.createObject("Timer").addComponent<Timer>();
        t->onTimerElapsed.addListener([&fired] { ++fired; });
        return *t;
    }
};

}  // namespace

TEST_F(TimerTest, FiresAfterItsTimeOnTheClockItIsSetTo) {
    struct Case {
        const char* name;
        bool unscaled;
        float timeScale;
        int firedAfterTwoAndAHalfSeconds;
    };
    // The wait is the timer's default, as no case sets it. At half speed 20 steps are only 1.25 s
    // of game time, so that case is still silent after 2.5 real seconds and fires at step 40.
    const Case cases[] = {
        {"game time, running", false, 1.0f, 1},
        {"game time, paused", false, 0.0f, 0},
        {"real time, paused", true, 0.0f, 1},
        {"game time, half speed", false, 0.5f, 0},
    };
    for (const Case& c : cases) {
        World fresh;  // each case its own clocks
        int fired = 0;
        auto* t = fresh.createObject("Timer").addComponent<Timer>();
        t->onTimerElapsed.addListener([&fired] { ++fired; });
        t->unscaledTime = c.unscaled;
        fresh.time().timeScale = c.timeScale;
        t->StartTimer();
        for (int i = 0; i < 19; ++i) fresh.tick(kStep);
        EXPECT_EQ(fired, 0) << c.name << ": not before 2.5 s";
        fresh.tick(kStep);
        EXPECT_EQ(fired, c.firedAfterTwoAndAHalfSeconds) << c.name;
        for (int i = 0; i < 20; ++i) fresh.tick(kStep);
        // The second run of 20 steps brings the half-speed case to its one event, while the others
        // must not change: fired timers don't repeat and the paused one stays silent.
        EXPECT_EQ(fired, c.timeScale == 0.5f ? 1 : c.firedAfterTwoAndAHalfSeconds) << c.name << ": once, at 5 s real";
    }
}

TEST_F(TimerTest, EachStartIsItsOwnWait) {
    int fired = 0;
    Timer& t = make(fired);
    t.time = 1.0f;
    t.StartTimer();
    frames(4, kStep);  // 0.5 s
    // The second start neither restarts nor cancels the first. The waits end at steps 8 and 12,
    // each with its own event.
    t.StartTimer();
    frames(4, kStep);  // 1.0 s: the first wait ends
    EXPECT_EQ(fired, 1);
    frames(4, kStep);  // 1.5 s: the second
    EXPECT_EQ(fired, 2);
    frames(16, kStep);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, TheGameStartFiresAtOnceOnlyWhenAsked) {
    int firedAsked = 0, firedNotAsked = 0;
    Timer& asked = make(firedAsked);
    asked.invokeAtGameStart = true;
    make(firedNotAsked);
    GameFramework::GameManager::StartGame();  // calls "GameStart" on every component
    EXPECT_EQ(firedAsked, 1) << "no wait";
    EXPECT_EQ(firedNotAsked, 0);
    // Five seconds, twice the default wait: the immediate event starts no wait behind it, and the
    // timer that wasn't asked starts none either.
    frames(40, kStep);
    EXPECT_EQ(firedAsked, 1);
    EXPECT_EQ(firedNotAsked, 0);
}

TEST_F(TimerTest, WaitsEndWithTheTimer) {
    int fired = 0;
    Timer& t = make(fired);
    t.StartTimer();
    frame(kStep);
    // Destroyed one step into the wait. An event that outlived the timer would fall within the 40
    // frames below.
    world.destroy(&t.sceneObject());
    frames(40, kStep);
    EXPECT_EQ(fired, 0);
}

// ---- Randomizer -------------------------------------------------------------------------------

TEST_F(UtilitiesWorld, RandomizerRefusesBadRangesWithZeroAndKeepsItsPrevious) {
    auto* r = world.createObject("Dice").addComponent<Randomizer>();
    r->previousInt = 4;
    struct Case {
        int lower, upper;
    };
    // Refused are a negative lower bound, a reversed range and an upper bound of INT_MAX, to which
    // one can't be added without overflow.
    const Case refused[] = {{-1, 5}, {5, 2}, {0, INT_MAX}, {INT_MAX, INT_MAX}, {-3, -1}};
    for (const Case& c : refused) {
        // Zero lies inside some of these ranges, so a single 0 could be an ordinary draw. Twenty
        // in a row tell a refusal from luck.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(r->GetRandomInt(c.lower, c.upper, true), 0) << c.lower << ".." << c.upper;
        EXPECT_EQ(r->previousInt, 4) << c.lower << ".." << c.upper;
    }
}

TEST_F(UtilitiesWorld, RandomizerDrawsEveryValueOfTheInclusiveRange) {
    auto* r = world.createObject("Dice").addComponent<Randomizer>();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r->GetRandomInt(3, 3, true), 3);
    std::set<int> seen;
    // With six values, even draws would miss one in 600 tries with a chance of about 6 *
    // (5/6)^600, which is negligible, so the full set can be demanded.
    for (int i = 0; i < 600; ++i) {
        const int v = r->GetRandomInt(2, 7, true);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6, 7}));
}

TEST_F(UtilitiesWorld, RandomizerNeverRepeatsThePreviousResultWhenAskedNotTo) {
    auto* r = world.createObject("Dice").addComponent<Randomizer>();
    int last = r->GetRandomInt(0, 1, false);
    // With two values and no repeats the results must strictly alternate, so one wrong draw fails.
    for (int i = 0; i < 100; ++i) {
        const int v = r->GetRandomInt(0, 1, false);
        ASSERT_NE(v, last) << "draw " << i;
        last = v;
    }
    std::set<int> seen;
    last = r->GetRandomInt(0, 3, false);
    for (int i = 0; i < 300; ++i) {
        const int v = r->GetRandomInt(0, 3, false);
        ASSERT_NE(v, last);
        seen.insert(v);
        last = v;
    }
    EXPECT_EQ(seen.size(), 4u) << "every other value still comes up";

    // Only the previous value left: it is returned, and the call ends.
    r->previousInt = 5;
    // A search that kept drawing until the value differed would never end here.
    EXPECT_EQ(r->GetRandomInt(5, 5, false), 5);
    // Without storing, the previous result is not moved.
    r->previousInt = 1;
    // With 1 as the previous result, only 0 and 2 may come up. Because previousInt stays at 1, all
    // 50 draws are held against the same value.
    for (int i = 0; i < 50; ++i) EXPECT_NE(r->GetRandomInt(0, 2, true, false), 1);
    EXPECT_EQ(r->previousInt, 1);
}

/*
 * Checks the rules by which the pour, ice, garnish and shake steps start, resolve and run again.
 * Tables of cases build a step in the shared fixture world, act on it and compare its state,
 * outcome and warnings. Cubes and garnishes mostly reach their step through the glass's trigger,
 * while pouring and shaking are reported to the step directly. A further test chains all four
 * through their end hooks, so that resolving one starts the next.
 */
#include <functional>
#include <list>

#include "DrinkFixture.h"
#include "engine/physics/Collider.h"

using namespace drinktest;
using Mechanics::DrinkStep;

namespace {

// Adds end-hook counters to the drink world. Its members are public because the case tables call
// them from lambdas that receive the fixture as a parameter.
class DrinkSteps : public DrinkWorld {
public:
    /// Counts the step's end hook.
    int& watchEnd(DrinkStep& s) {
        ends.push_back(0);
        int& n = ends.back();
        s.sequenceEndEvent.addListener([&n] { ++n; });
        return n;
    }
    // A list keeps its elements in place as it grows, so the references held by the listeners and
    // returned by watchEnd stay valid; a vector could move them.
    std::list<int> ends;
};

// One row of the completion table. The success value is compared only when the row expects the
// step to resolve, so it has no effect in the other rows.
struct CompletionCase {
    const char* rule;
    std::function<DrinkStep&(DrinkSteps&)> play;  // builds and starts the step, then acts
    bool resolved;
    bool success;
};

}  // namespace

TEST_F(DrinkSteps, EachStepResolvesByItsOwnRule) {
    const std::vector<CompletionCase> cases = {
        {"pour: the first OnPouringComplete decides",
         [](DrinkSteps& t) -> DrinkStep& {
             auto& s = t.step<Mechanics::PourInObject>("Pour");
             // The lambdas capture nothing: start is a static member of the fixture, and
             // everything else goes through t.
             start(s);
             s.StartPouring();
             s.OnPouringComplete(true);
             // The later, opposite report must not overturn the success already recorded.
             s.OnPouringComplete(false);
             return s;
         },
         true, true},
        {"pour: an unsuccessful pour",
         [](DrinkSteps& t) -> DrinkStep& {
             auto& s = t.step<Mechanics::PourInObject>("Pour");
             start(s);
             s.OnPouringComplete(false);
             return s;
         },
         true, false},
        {"pour: pouring alone resolves nothing",
         [](DrinkSteps& t) -> DrinkStep& {
             auto& s = t.step<Mechanics::PourInObject>("Pour");
             start(s);
             s.StartPouring();
             s.PausePouring();
             // Starting again after a pause is still not a result; only OnPouringComplete resolves
             // a pour.
             s.StartPouring();
             return s;
         },
         false, false},
        {"ice: three of three arrive",
         [](DrinkSteps& t) -> DrinkStep& {
             auto list = t.cubes(3);
             // The default of three required cubes applies, and iceStep also points the glass's
             // trigger at this step, so arrivals find their way to it.
             auto& s = t.iceStep(list);
             start(s);
             for (auto* c : list) t.arrive(c);
             return s;
         },
         true, true},
        {"ice: two of three arrive",
         [](DrinkSteps& t) -> DrinkStep& {
             auto list = t.cubes(3);
             auto& s = t.iceStep(list);
             start(s);
             t.arrive(list[0]);
             t.arrive(list[1]);
             return s;
         },
         false, false},
        {"ice: four listed, one dropped, three arrive",
         [](DrinkSteps& t) -> DrinkStep& {
             auto list = t.cubes(4);
             auto& s = t.iceStep(list);
             start(s);
             // Four listed less one dropped leaves three, still enough for the three required, so
             // the step stays open.
             s.OnDropIce(list[0]);
             for (int i = 1; i < 4; ++i) t.arrive(list[i]);
             return s;
         },
         true, true},
        {"ice: three listed, one dropped",
         [](DrinkSteps& t) -> DrinkStep& {
             auto list = t.cubes(3);
             auto& s = t.iceStep(list);
             start(s);
             t.arrive(list[0]);
             // Three listed less one dropped leaves two, fewer than the three required. The step
             // fails at this moment, although one cube is already in the glass.
             s.OnDropIce(list[1]);
             t.arrive(list[2]);  // too late: the step has failed
             return s;
         },
         true, false},
        {"garnish: it reaches the glass",
         [](DrinkSteps& t) -> DrinkStep& {
             auto& s = t.step<Mechanics::PutGarnish>("Garnish step");
             s.SetGarnish(t.handled("Lime", "Garnish"));
             // The garnish step has to be given to the trigger by hand, since only the ice helper
             // does its own wiring.
             t.trigger->pg = &s;
             start(s);
             t.arrive(s.Garnish());
             // The second arrival of the same garnish comes after the resolution and must change
             // nothing.
             t.arrive(s.Garnish());
             return s;
         },
         true, true},
        {"garnish: reported as unsuccessful",
         [](DrinkSteps& t) -> DrinkStep& {
             auto& s = t.step<Mechanics::PutGarnish>("Garnish step");
             s.SetGarnish(t.handled("Lime", "Garnish"));
             start(s);
             s.OnPutGarnish(false);
             s.OnPutGarnish(true);
             return s;
         },
         true, false},
        {"garnish: without a garnish nothing resolves",
         [](DrinkSteps& t) -> DrinkStep& {
             auto& s = t.step<Mechanics::PutGarnish>("Garnish step");
             start(s);
             // A report of success alone is not enough: with no garnish set, the step stays
             // unresolved.
             s.OnPutGarnish(true);
             return s;
         },
         false, false},
        {"shake: shaking complete",
         [](DrinkSteps& t) -> DrinkStep& {
             auto& s = t.step<Mechanics::ShakeObject>("Shake");
             start(s);
             s.OnShakingComplete(true);
             s.OnShakingComplete(false);
             return s;
         },
         true, true},
        {"shake: shaking failed",
         [](DrinkSteps& t) -> DrinkStep& {
             auto& s = t.step<Mechanics::ShakeObject>("Shake");
             start(s);
             s.OnShakingComplete(false);
             return s;
         },
         true, false},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.rule);
        DrinkStep& s = c.play(*this);
        EXPECT_EQ(s.IsSequenceComplete(), c.resolved);
        // The completion flag and the step's state must agree, whichever way the case ends.
        EXPECT_EQ(s.State() == DrinkStep::StepState::Resolved, c.resolved);
        if (c.resolved) {
            EXPECT_EQ(succeeded(s), c.success);
        }
        // All cases share one world, so the step goes and a frame passes before the next case
        // creates its own, often under the same name.
        world.destroy(&s.sceneObject());
        frame();
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(DrinkSteps, AStepResolvesOnceAndItsEndHookFiresOnce) {
    auto& shake = step<Mechanics::ShakeObject>("Shake");
    int& endCount = watchEnd(shake);
    start(shake);
    shake.OnShakingComplete(true);
    shake.OnShakingComplete(true);
    // The opposite result comes last, so a step that took the latest report would fail the success
    // check below.
    shake.OnShakingComplete(false);
    EXPECT_EQ(endCount, 1);
    EXPECT_TRUE(succeeded(shake));
    EXPECT_TRUE(warnings().empty()) << "calls after the resolution are silent";
}

// A call before the start must leave the step waiting and log exactly one warning that names the
// method, the step's type and its object. An ignored call is also not remembered as a result.
TEST_F(DrinkSteps, CallsBeforeAStepStartsAreIgnoredWithAWarning) {
    struct Early {
        const char* type;
        std::function<DrinkStep&(DrinkSteps&)> call;  // builds the step and calls it unstarted
        const char* warning;
    };
    const std::vector<Early> cases = {
        {"pour",
         [](DrinkSteps& t) -> DrinkStep& {
             auto& s = t.step<Mechanics::PourInObject>("Bottle");
             s.OnPouringComplete(true);
             return s;
         },
         "OnPouringComplete ignored: PourInObject in Bottle has not started."},
        {"pouring",
         [](DrinkSteps& t) -> DrinkStep& {
             auto& s = t.step<Mechanics::PourInObject>("Bottle");
             s.StartPouring();
             EXPECT_FALSE(s.StartedPouring());
             return s;
         },
         "StartPouring ignored: PourInObject in Bottle has not started."},
        {"ice",
         [](DrinkSteps& t) -> DrinkStep& {
             auto list = t.cubes(1);
             // With one cube required, this single call would complete the step if it were
             // accepted, so the zero count and the cube's missing parent show that it was turned
             // away.
             auto& s = t.iceStep(list, 1);
             s.OnPutIce(true, list[0]);
             EXPECT_EQ(s.IcePut(), 0);
             EXPECT_EQ(list[0]->transform().parent(), nullptr);
             return s;
         },
         "OnPutIce ignored: PutIce in Ice has not started."},
        {"garnish",
         [](DrinkSteps& t) -> DrinkStep& {
             auto& s = t.step<Mechanics::PutGarnish>("Garnish step");
             s.SetGarnish(t.handled("Lime", "Garnish"));
             s.OnPutGarnish(true);
             return s;
         },
         "OnPutGarnish ignored: PutGarnish in Garnish step has not started."},
        {"shake",
         [](DrinkSteps& t) -> DrinkStep& {
             auto& s = t.step<Mechanics::ShakeObject>("Shaker");
             s.OnShakingComplete(true);
             return s;
         },
         "OnShakingComplete ignored: ShakeObject in Shaker has not started."},
    };
    for (const Early& c : cases) {
        SCOPED_TRACE(c.type);
        // Clearing first means that the warnings compared below come from this case alone.
        log.clear();
        DrinkStep& s = c.call(*this);
        EXPECT_EQ(s.State(), DrinkStep::StepState::Waiting);
        EXPECT_FALSE(s.IsSequenceComplete());
        EXPECT_EQ(warnings(), Strings{c.warning});
        world.destroy(&s.sceneObject());
        frame();
    }
}

// Events come in too early on purpose, and none of them may count. Each step has to receive its
// event again once its own turn has come.
TEST_F(DrinkSteps, ADrinkResolvesItsStepsInTheirOrderWhateverArrivesEarly) {
    auto& pour = step<Mechanics::PourInObject>("Pour");
    auto list = cubes(2);
    auto& ice = iceStep(list, 2);
    auto& garnish = step<Mechanics::PutGarnish>("Garnish step");
    garnish.SetGarnish(handled("Lime", "Garnish"));
    trigger->pg = &garnish;
    auto& shake = step<Mechanics::ShakeObject>("Shake");
    // The level runs them one after another: each resolution starts the next step.
    std::vector<std::string> order;
    std::vector<DrinkStep*> queue = {&pour, &ice, &garnish, &shake};
    for (size_t i = 0; i < queue.size(); ++i)
        queue[i]->sequenceEndEvent.addListener([&, i] {
            order.push_back(queue[i]->sceneObject().name());
            // The next step starts inside the hook of the one before, so it is already running
            // when the resolving call returns. The last step has no successor, hence the bound.
            if (i + 1 < queue.size()) start(*queue[i + 1]);
        });
    start(pour);

    arrive(garnish.Garnish());  // the lime falls in before its turn
    // The shake has not started, so this result is dropped and must be reported again at the end.
    shake.OnShakingComplete(true);
    arrive(list[0]);  // a cube during the pour
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(trigger->CubesPresent().empty()) << "a cube before the ice step is not taken";

    pour.OnPouringComplete(true);
    EXPECT_EQ(order, Strings{"Pour"});
    EXPECT_TRUE(allModesActive(list[0])) << "the ice step hands out the first cube";
    // The lime comes early a second time, now during the ice step, and is again not taken.
    arrive(garnish.Garnish());
    arrive(list[0]);
    // The second of two required cubes resolves the ice step, which starts the garnish step at
    // once. The lime's first input mode is therefore on in the check below.
    arrive(list[1]);
    EXPECT_EQ(order, (Strings{"Pour", "Ice"}));
    EXPECT_TRUE(modesActive(garnish.Garnish())[0]);
    arrive(garnish.Garnish());
    EXPECT_EQ(order, (Strings{"Pour", "Ice", "Garnish step"}));
    shake.OnShakingComplete(true);
    EXPECT_EQ(order, (Strings{"Pour", "Ice", "Garnish step", "Shake"}));
    for (DrinkStep* s : queue) EXPECT_TRUE(succeeded(*s)) << s->sceneObject().name();
}

// A started step must forget its last result. The pour succeeds in the first run and fails in the
// second, so an outcome carried over would show up.
TEST_F(DrinkSteps, AStepRunAgainResolvesByItsRuleAfresh) {
    auto& pour = step<Mechanics::PourInObject>("Pour");
    auto& garnish = step<Mechanics::PutGarnish>("Garnish step");
    garnish.SetGarnish(handled("Lime", "Garnish"));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        start(pour);
        pour.OnPouringComplete(run == 1);
        EXPECT_TRUE(pour.IsSequenceComplete());
        EXPECT_EQ(succeeded(pour), run == 1);
        start(garnish);
        // Starting switches the garnish's first input mode on and resolving switches it off, so
        // the second run proves that a restart hands the garnish out again.
        EXPECT_TRUE(modesActive(garnish.Garnish())[0]);
        garnish.OnPutGarnish(true);
        EXPECT_TRUE(garnish.IsSequenceComplete());
        EXPECT_FALSE(modesActive(garnish.Garnish())[0]);
    }
    // A report to a step that has not started would warn, so silence shows that both runs accepted
    // their calls.
    EXPECT_TRUE(warnings().empty());
}

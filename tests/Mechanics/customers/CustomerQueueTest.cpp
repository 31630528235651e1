// The queue at a drink-making counter run by a story level's planner: customers step forward one
// gap per requisition, the front one turns and orders, the reaction follows, and every customer
// is served once.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Mechanics/CustomerReaction.h"
#include "Mechanics/CustomerRequisition.h"
#include "Mechanics/NPC.h"
#include "engine/core/Transform.h"
#include "tests/Mechanics/sequences/SequencesFixture.h"

namespace sequencestest {
namespace {

// Holds one counter and drives its requisition and reaction directly, or through the planner in
// the planned-level test. Counter must run first in each test, since the pointers below are null
// until then.
class CustomerQueue : public SequencesWorld {
protected:
    /// A counter at the origin whose requisition and reaction share its object, with `count`
    /// queue customers as its children.
    void Counter(int count) {
        engine::SceneObject& centre = world.createObject("Counter Front");
        engine::SceneObject& o = world.createObject("Queue");
        // The object stays inactive until its fields are set and its customers attached, so
        // activation meets a complete queue.
        o.setActive(false);
        requisition = o.addComponent<Mechanics::CustomerRequisition>();
        requisition->centerOfAttention = &centre;
        requisition->snapToTransform = true;
        // Counts finished requisitions, so a requisition that ends without a customer ordering
        // must leave the number unchanged.
        requisition->sequenceEndEvent.addListener([this] { ++orders; });
        reaction = o.addComponent<Mechanics::CustomerReaction>();
        reaction->snapToTransform = true;
        // Creation order is queue order: customer i first stands at x = 3 * (i + 1), giving 3, 6
        // and 9 for three customers.
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& c = world.createObject("Customer " + std::to_string(i), &o.transform());
            customers.push_back(c.addComponent<Mechanics::NPC>());
        }
        o.setActive(true);
        world.tick(kStep);  // the queue takes its places before the first frame
    }
    float X(int i) const { return customers[static_cast<size_t>(i)]->transform().position().x; }
    /// Degrees the customer faces away from its starting heading, about the vertical.
    float Yaw(int i) const {
        const glm::vec3 f = customers[static_cast<size_t>(i)]->transform().forward();
        // Zero means facing +Z and the sign follows x: a forward of (-1, 0, 0) gives atan2(-1, 0),
        // which is -90 degrees.
        return glm::degrees(std::atan2(f.x, f.z));
    }
    void RunRequisition() {
        requisition->InitializeSequence(Mechanics::SequenceState{});
        run(2.5f);  // turn back, one gap at 5 m/s, the turn at 5 turns/s, a second of ordering
    }

    Mechanics::CustomerRequisition* requisition = nullptr;
    Mechanics::CustomerReaction* reaction = nullptr;
    // Indexed like the children of the queue, so index 0 is the front customer at the start.
    std::vector<Mechanics::NPC*> customers;
    int orders = 0;
};

TEST_F(CustomerQueue, ThreeCustomersLineUpStepForwardAndTheFrontOneTurnsToOrder) {
    Counter(3);
    EXPECT_FLOAT_EQ(X(0), 3.0f);
    EXPECT_FLOAT_EQ(X(1), 6.0f);
    EXPECT_FLOAT_EQ(X(2), 9.0f);

    requisition->InitializeSequence(Mechanics::SequenceState{});
    // One second covers the 0.6 s walk over a gap of 3 at 5 m/s and the 0.2 s turn, but ends
    // inside the second of ordering. The order is due at about 1.8 s, between this check and the
    // one at 2 s.
    run(1.0f);
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FLOAT_EQ(X(1), 3.0f);
    EXPECT_FLOAT_EQ(X(2), 6.0f);
    EXPECT_NEAR(Yaw(0), -90.0f, 0.01f) << "the front customer turned to order";
    EXPECT_NEAR(Yaw(1), 0.0f, 0.01f);
    EXPECT_EQ(orders, 0) << "a frame, 0.6 s of walking, 0.2 s of turning, then a second of ordering";
    run(1.0f);
    EXPECT_EQ(orders, 1);
    EXPECT_EQ(requisition->ActiveIndex(), 1);
}

// Each requisition moves the whole line on by 3, so customer 1 goes from 6 to 3 to 0 and is at the
// counter in the second run. The reaction runs in between, as it would in a level.
TEST_F(CustomerQueue, EachRunServesTheNextCustomerOnceAndTheServedOneTurnsBackFirst) {
    Counter(3);
    for (int served = 0; served < 3; ++served) {
        SCOPED_TRACE("run " + std::to_string(served + 1));
        RunRequisition();
        EXPECT_EQ(orders, served + 1);
        EXPECT_EQ(requisition->ActiveIndex(), served + 1);
        // The list must not grow when the same queue is run again.
        EXPECT_EQ(requisition->CustomersToday().size(), 3u) << "one entry per customer, every run";
        // Only the customer being served may face the counter, which also proves that the one
        // served before has turned back.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Yaw(i), i == served ? -90.0f : 0.0f, 0.01f) << "customer " << i;
        EXPECT_FLOAT_EQ(X(served), 0.0f) << "the ordering customer stands at the counter";
        reaction->InitializeSequence(Mechanics::SequenceState{});
        run(1.5f);
    }

    // Everyone was served: a further run walks the line on, but nobody orders again.
    log.clear();
    RunRequisition();
    // Together with the 2.5 s above this waits 5.5 s, far longer than an order takes, so a late
    // order would be caught.
    run(3.0f);
    EXPECT_EQ(orders, 3);
    EXPECT_EQ(requisition->ActiveIndex(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Yaw(i), 0.0f, 0.01f) << "customer " << i << " did not order again";
    EXPECT_EQ(log.texts(engine::LogLevel::Warning),
              Strings({"Every customer of the queue Queue was served: no one left to order at position 3. In "
                       "CustomerRequisition."}));
}

TEST_F(CustomerQueue, APlannedLevelServesTwoCustomersInTurnAndIsWon) {
    Counter(2);
    // Two requisition and reaction pairs, one for each customer; the same two components are
    // queued twice and must work when run again.
    queue({{requisition, 0.2f}, {reaction, 0.2f}, {requisition, 0.2f}, {reaction, 0.2f}});
    planner->GameStart();
    run(10.0f);
    EXPECT_EQ(orders, 2);
    EXPECT_EQ(requisition->ActiveIndex(), 2);
    // Customer 1 started at x = 6, so reaching 0 takes exactly two steps of 3, one for each
    // requisition.
    EXPECT_FLOAT_EQ(X(1), 0.0f) << "the second customer ordered at the counter";
    EXPECT_TRUE(endedAs(true));
}

TEST_F(CustomerQueue, AQueueCustomerOfAnotherKindOfSequenceDoesNotOrder) {
    Counter(1);
    ScriptedSequence& other = sequence("Other");
    Mechanics::NPC& npc = *customers[0];
    // The customer now belongs to a sequence that is not a CustomerRequisition, so its arrival
    // must log an error instead of placing an order.
    npc.dIYSequence = &other;
    // The target is where the customer already stands, so only the turn to 90 degrees is left to
    // do.
    npc.goToPosition = npc.transform().position();
    npc.goToRotation = {0.0f, 90.0f, 0.0f};
    npc.rotateSpeed = 5.0f;
    npc.startMoving = true;
    npc.rotateSelf = true;
    run(1.0f);
    EXPECT_NEAR(Yaw(0), 90.0f, 0.01f);
    EXPECT_EQ(orders, 0);
    EXPECT_EQ(log.texts(engine::LogLevel::Error), Strings({"Casting Failed"}));
}

TEST_F(CustomerQueue, TheReactionCelebratesOrRegretsTheLastOrder) {
    Counter(1);
    // One order is placed first, so the reaction has a customer to react to; both outcomes are
    // then played on that same order.
    RunRequisition();
    for (bool positive : {true, false}) {
        Mechanics::SequenceState outcome;
        outcome.outcomeWasPositive = positive;
        int completed = 0;
        const auto listener = reaction->sequenceEndEvent.addListener([&] { ++completed; });
        reaction->InitializeSequence(outcome);
        run(1.1f);
        EXPECT_EQ(completed, 1) << (positive ? "celebrating" : "regretting");
        EXPECT_TRUE(reaction->PostConditions().outcomeWasPositive) << "the reaction itself always succeeds";
        // The listener refers to this pass's own counter, so it has to go before the counter
        // leaves scope and the next pass starts the reaction again.
        reaction->sequenceEndEvent.removeListener(listener);
    }
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace sequencestest

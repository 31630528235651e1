/*
 * Drops cubes and garnishes into a glass and checks how its trigger passes them on to the ice and
 * garnish steps. An accepted cube is parented to the glass, loses its input and is counted, and
 * the step then hands input to the next listed cube. A cube the step does not list is refused with
 * a warning and left untouched. The trigger finds its steps through its pi and pg pointers, so
 * changing those changes where an arrival goes.
 */
#include "DrinkFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace drinktest;

namespace {
class Vessel : public DrinkWorld {
protected:
    // Starts at zero in every test, because googletest builds a new fixture object for each one.
    int triggerHooks = 0;
    void SetUp() override {
        DrinkWorld::SetUp();
        trigger->onTriggerEnt.addListener([this] { ++triggerHooks; });
    }
};
}  // namespace

TEST_F(Vessel, ACubeIsTakenOnceAndTheNextCubeIsHandedOut) {
    auto list = cubes(3);
    auto& ice = iceStep(list);
    start(ice);
    EXPECT_TRUE(allModesActive(list[0]));
    EXPECT_FALSE(anyModeActive(list[1]));

    arrive(list[0]);
    arrive(list[0]);  // the same cube bobbing in the glass
    EXPECT_EQ(ice.IcePut(), 1);
    EXPECT_EQ(trigger->CubesPresent().size(), 1u);
    EXPECT_EQ(triggerHooks, 1) << "a cube already present is ignored entirely";
    // Taking a cube has three effects besides the count: it moves under the glass, its input goes
    // off, and the next cube in the list gets its input on.
    EXPECT_EQ(list[0]->transform().parent(), &glass->transform());
    EXPECT_FALSE(anyModeActive(list[0]));
    EXPECT_TRUE(allModesActive(list[1]));
    EXPECT_EQ(ice.GetCurrentIce(), list[1]);
}

TEST_F(Vessel, AnIceCubeThatIsNotTheStepsOwnIsLeftAloneWithAWarning) {
    auto list = cubes(3);
    engine::SceneObject* stray = handled("Stray", "Ice Cube");
    // Mode 0 is switched on beforehand so that the check below can tell input left alone from
    // input switched off.
    stray->getComponent<GameFramework::EC::InputTranslationComponent>()->ActivateMode(0);
    auto& ice = iceStep(list);
    start(ice);

    // The stray carries the same "Ice Cube" label as the real ones; what rules it out is that it
    // is missing from the step's list.
    arrive(stray);
    EXPECT_EQ(ice.IcePut(), 0) << "a foreign cube is not counted";
    EXPECT_EQ(stray->transform().parent(), nullptr) << "nor put into this glass";
    EXPECT_TRUE(trigger->CubesPresent().empty());
    EXPECT_TRUE(modesActive(stray)[0]) << "its input is left as it was";
    EXPECT_TRUE(allModesActive(list[0])) << "the current cube stays the current one";
    EXPECT_EQ(warnings(),
              Strings{"Ice Cube Stray ignored: not an ice cube of PutIce in Ice (VesselTrigger in Glass)."});
    EXPECT_EQ(triggerHooks, 1);

    log.clear();
    trigger->pi = nullptr;
    // This cube does belong to the step, so the cleared pi is the only reason for refusing it. The
    // refusal must not record it as present, or a later arrival would be ignored as a repeat.
    arrive(list[0]);
    EXPECT_EQ(warnings(), Strings{"Ice Cube Cube 1 ignored: no PutIce set in VesselTrigger in Glass!"});
    EXPECT_EQ(ice.IcePut(), 0);
    EXPECT_TRUE(trigger->CubesPresent().empty()) << "it can still count once the step is set";
}

TEST_F(Vessel, AfterTheLastListedCubeNoCubeIsHandedOut) {
    // Two cubes for three required: once both are in there is no current cube, and the step
    // keeps waiting (a cube may still be listed or dropped) instead of reading past the list.
    auto list = cubes(2);
    auto& ice = iceStep(list, 3);
    start(ice);
    arrive(list[0]);
    arrive(list[1]);
    EXPECT_EQ(ice.IcePut(), 2);
    EXPECT_EQ(ice.GetCurrentIce(), nullptr);
    EXPECT_FALSE(anyModeActive(list[0]));
    EXPECT_FALSE(anyModeActive(list[1]));
    EXPECT_FALSE(ice.IsSequenceComplete());
    EXPECT_TRUE(errors().empty());

    // The last cube of a full list completes the step with nothing to hand out either.
    auto more = cubes(3);
    auto& full = iceStep(more, 3);
    start(full);
    for (auto* c : more) arrive(c);
    EXPECT_TRUE(full.IsSequenceComplete());
    EXPECT_EQ(full.GetCurrentIce(), nullptr);
    for (auto* c : more) EXPECT_FALSE(anyModeActive(c)) << c->name();
}

TEST_F(Vessel, EnoughCubesSucceedAndEveryListedCubeFreezesHalfASecondLater) {
    auto list = cubes(4);
    auto& ice = iceStep(list, 3);
    start(ice);
    // Three of the four cubes meet the requirement of three, which leaves the last one as a spare.
    for (int i = 0; i < 3; ++i) arrive(list[i]);
    EXPECT_TRUE(ice.IsSequenceComplete());
    EXPECT_TRUE(succeeded(ice));
    EXPECT_TRUE(allModesActive(list[3])) << "the spare cube is still handed out";

    // The two waits bracket the half second: after 0.4 s the bodies still move, after 0.6 s in
    // total they are frozen. The spare cube is frozen too, although it never reached the glass.
    runFor(0.4f);
    EXPECT_FALSE(list[0]->getComponent<engine::Rigidbody>()->isKinematic);
    runFor(0.2f);
    for (auto* c : list) {
        SCOPED_TRACE(c->name());
        auto* body = c->getComponent<engine::Rigidbody>();
        EXPECT_TRUE(body->isKinematic);
        EXPECT_FALSE(body->useGravity);
        EXPECT_FALSE(c->getComponent<engine::Collider>()->enabled());
        EXPECT_FALSE(anyModeActive(c));
    }
    arrive(list[3]);
    EXPECT_EQ(ice.IcePut(), 3) << "a finished step takes no more cubes";
}

TEST_F(Vessel, ADroppedCubeLeavesTheListAndTheNextCubeIsHandedOut) {
    auto list = cubes(4);
    auto& ice = iceStep(list, 3);
    start(ice);
    // Four cubes less one leaves three, still enough for the three required, so the step goes on
    // with the next cube.
    ice.OnDropIce(list[0]);
    EXPECT_FALSE(anyModeActive(list[0]));
    EXPECT_EQ(ice.iceList.size(), 3u);
    EXPECT_EQ(ice.GetCurrentIce(), list[1]);
    EXPECT_TRUE(allModesActive(list[1]));
    EXPECT_FALSE(ice.IsSequenceComplete());

    // Dropping took the cube out of iceList, so its arrival is now treated like that of a foreign
    // cube.
    arrive(list[0]);
    EXPECT_EQ(ice.IcePut(), 0) << "a dropped cube no longer belongs to the step";
    // With two cubes left the requirement of three is out of reach, so the step completes as a
    // failure instead of waiting forever.
    ice.OnDropIce(list[1]);
    EXPECT_TRUE(ice.IsSequenceComplete()) << "two left for three required";
    EXPECT_FALSE(succeeded(ice));
}

TEST_F(Vessel, AGarnishResolvesTheGarnishStepAndSwitchesItsInputOff) {
    auto& g = step<Mechanics::PutGarnish>("Garnish step");
    engine::SceneObject* lime = handled("Lime", "Garnish");
    g.SetGarnish(lime);
    trigger->pg = &g;
    start(g);
    EXPECT_EQ(modesActive(lime), (std::vector<bool>{true, false, false, false})) << "mode 0 moves the garnish";
    engine::SceneObject* other = handled("Napkin", "Untagged");
    // The napkin is neither ice nor garnish: it fires the hook, but no step reacts to it.
    arrive(other);
    EXPECT_FALSE(g.IsSequenceComplete());
    arrive(lime);
    EXPECT_TRUE(g.IsSequenceComplete());
    EXPECT_FALSE(anyModeActive(lime));
    EXPECT_EQ(triggerHooks, 2) << "every arrival but a present cube fires the hook";

    trigger->pg = nullptr;
    // A garnish arriving with no garnish step set still fires the hook and passes without a
    // warning, unlike an ice cube with no ice step.
    arrive(lime);
    EXPECT_EQ(triggerHooks, 3);
    EXPECT_TRUE(warnings().empty());
}

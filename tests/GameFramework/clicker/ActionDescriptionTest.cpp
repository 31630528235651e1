// Action descriptions: read from designer data as archetype entries, turned into working actions
// (linear equations bound to the upgrade levels), the event and test descriptions' effects, the
// type-only entry, and the data errors.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClickerTestSupport.h"
#include "GameFramework/ClickerModule/Action.h"
#include "GameFramework/ClickerModule/ActionDescArchetype.h"
#include "GameFramework/ClickerModule/EventActionDescription.h"
#include "GameFramework/ClickerModule/LinearActionDescription.h"
#include "GameFramework/ClickerModule/TestActionDescription.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/IdleModule/DefaultIdleActionDescription.h"
#include "GameFramework/IdleModule/SerializableIdleActionDescription.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

using engine::LogCapture;
using engine::LogLevel;
using namespace GameFramework::ClickerModule;
using GameFramework::IdleModule::DefaultIdleActionDescription;
using GameFramework::IdleModule::SerializableIdleActionDescription;
using clicker_test::RecordingButton;

namespace {

/// Holds description entries the way a button or controller does.
class DescriptionHolder : public engine::Component {
public:
    // Each entry holds a configured description object, reached through Instance().
    std::vector<ActionDescArchetype> descriptions;
    // These entries carry only the name of a description type, with no field values.
    std::vector<SerializableIdleActionDescription> descriptionTypes;
};

struct Descriptions : ::testing::Test {
    engine::World world;
    LogCapture log;

    // The registry is shared by the whole process and must know the holder before a template
    // naming it is loaded. The strings given here are the keys the JSON in the tests uses.
    void SetUp() override {
        clicker_test::RegisterTestTypes();
        engine::TypeRegistry::instance()
            .component<DescriptionHolder>("DescriptionHolder")
            .field("descriptions", &DescriptionHolder::descriptions)
            .field("descriptionTypes", &DescriptionHolder::descriptionTypes);
    }
    /// A "Shop" object with the holder and a child "Button" carrying a RecordingButton.
    DescriptionHolder* build(const std::string& holderFields) {
        auto tmpl = engine::Template::fromText(R"({"name": "Shop", "components": [{"type": "DescriptionHolder", )" + holderFields +
                                                   R"(}], "children": [{"name": "Button", "components": [{"type": "RecordingButton"}]}]})",
                                               "shop.json");
        // A template that fails to parse or instantiate gives null, so tests that need the holder
        // assert on it first, while the test of broken data looks only at the log.
        if (!tmpl) return nullptr;
        engine::SceneObject* shop = world.instantiate(*tmpl);
        return shop ? shop->getComponent<DescriptionHolder>() : nullptr;
    }
};

TEST_F(Descriptions, ALinearDescriptionFromDataBecomesAnActionOnItsEquations) {
    DescriptionHolder* holder = build(R"("descriptions": [{"type": "LinearActionDescription", "name": "Collect",
        "actionButton": "Button", "automaticallyPerformAction": true,
        "maxAmountEquation": {"m": 50, "c": 0}, "rechargeRateEquation": {"m": 2, "c": 4}}])");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->descriptions.size(), 1u);
    // The archetype exposes only the base class, so the cast is what proves that the "type" string
    // picked the right subclass.
    auto* linear = dynamic_cast<LinearActionDescription*>(holder->descriptions[0].Instance());
    ASSERT_NE(linear, nullptr);
    auto* button = holder->sceneObject().transform().find("Button")->sceneObject().getComponent<RecordingButton>();
    // The data named the button by the path "Button", which was resolved to the component on the
    // child object.
    EXPECT_EQ(linear->ActionButton(), button);
    EXPECT_FALSE(linear->getMaxAmount);  // bound only by validation

    // CreateAction() binds the description's getters to its equations, which is why the empty
    // getMaxAmount above does not stop the action from working.
    std::shared_ptr<Action> action = CreateAction(*linear);
    EXPECT_EQ(action->Name, "Collect");
    EXPECT_EQ(action->ActionButton(), button);
    EXPECT_TRUE(action->AutomaticallyPerformAction());
    EXPECT_FALSE(action->DestroyOnPerform());
    // Levels are set on the action but feed the description's equations as x, so 50 · x + 0 gives
    // 150 and 2 · x + 4 gives 10 at level 3.
    action->MaxAmount_Level = 3;
    action->RechargeRate_Level = 3;
    EXPECT_FLOAT_EQ(action->MaxAmount(), 150);   // 50 · 3 + 0
    EXPECT_FLOAT_EQ(action->RechargeRate(), 10);  // 2 · 3 + 4 seconds
    EXPECT_FLOAT_EQ(linear->maxAmountEquation.X(), 3);  // the level is stored in the equation

    // 150 in 10 s is 15 per second: an emptied meter is full after 80 frames of 1/8 s, and the
    // automatic perform (the event description's) empties it again through the button's action.
    action->CurrentAmount = 0;
    std::vector<Action*> events;
    // The listener is added after the action was created and is still called, so the action
    // reaches the description's own event and not an earlier copy of it.
    linear->EventToPerform().addListener([&](Action* a) { events.push_back(a); });
    // Each step adds 15 · 0.125 = 1.875, and 79 steps make 148.125. The step is exact in binary,
    // so no rounding can shift the frame on which the meter fills.
    for (int frame = 1; frame <= 79; ++frame) action->UpdateAction(0.125f);
    EXPECT_FLOAT_EQ(action->CurrentAmount, 148.125f);
    EXPECT_TRUE(events.empty());
    // The 80th step reaches 150. With automatic perform on, the event fires and the meter is
    // emptied within this same update.
    action->UpdateAction(0.125f);
    EXPECT_EQ(events, (std::vector<Action*>{action.get()}));
    EXPECT_EQ(action->CurrentAmount, 0);
    // The button was handed the maximum that came from the equation, not the default of 100.
    EXPECT_FLOAT_EQ(button->maxValue, 150);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Descriptions, ADefaultIdleDescriptionGivesTheActionDefaults) {
    DescriptionHolder* holder = build(R"("descriptions": [{"type": "DefaultIdleActionDescription", "name": "Idle", "destroyOnPerform": true}])");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(dynamic_cast<DefaultIdleActionDescription*>(holder->descriptions[0].Instance()), nullptr);
    std::shared_ptr<Action> action = CreateAction(*holder->descriptions[0].Instance());
    EXPECT_EQ(action->Name, "Idle");
    EXPECT_EQ(action->ActionButton(), nullptr);
    EXPECT_TRUE(action->DestroyOnPerform());
    // With no equations in the description, the action falls back to a maximum of 100 and a refill
    // time of 10 seconds.
    EXPECT_FLOAT_EQ(action->MaxAmount(), 100);
    EXPECT_FLOAT_EQ(action->RechargeRate(), 10);
    action->Perform();
    EXPECT_EQ(action->CurrentAmount, 0);
    // destroyOnPerform makes the action invalid after its first perform. The shared pointer still
    // keeps the object itself alive, so it can be queried here.
    EXPECT_FALSE(action->IsValid());
}

TEST_F(Descriptions, AnEventDescriptionEmptiesTheMeterOnlyWhenAskedAndRefusesAMissingAction) {
    for (bool zeroOnUse : {true, false}) {
        SCOPED_TRACE(zeroOnUse);
        // Declared before the action so that it is destroyed after it, since the action works
        // through its description.
        EventActionDescription description;
        description.setActionAmountToZeroOnUse = zeroOnUse;
        int events = 0;
        description.eventToPerform.addListener([&](Action*) { ++events; });
        std::shared_ptr<Action> action = CreateAction(description);
        // No update or refill is needed first, because a newly created action is full.
        action->Perform();
        EXPECT_EQ(events, 1);
        EXPECT_FLOAT_EQ(action->CurrentAmount, zeroOnUse ? 0 : 100);
        // A null action is refused before the event is raised, so the count stays at 1.
        EXPECT_FALSE(description.performAction(nullptr));
        EXPECT_EQ(events, 1);
    }
}

// hasA and hasB say whether a test is installed at all; a and b are what it returns and mean
// nothing when the matching flag is false.
struct InteractableCase {
    bool hasA, a, hasB, b, expected;
};

TEST_F(Descriptions, BothInteractabilityTestsOfADescriptionMustHold) {
    // A test that is not installed counts as passed, so an empty description is interactable. One
    // installed test that returns false is enough to block, whatever the other says.
    const InteractableCase cases[] = {
        {false, false, false, false, true}, {true, true, false, false, true},  {true, false, false, false, false},
        {false, false, true, false, false}, {true, true, true, true, true},   {true, true, true, false, false},
        {true, false, true, true, false},
    };
    for (const InteractableCase& k : cases) {
        DefaultIdleActionDescription description;
        // The lambda holds its own copy of the value, so it does not depend on the loop variable.
        if (k.hasA) description.isInteractable = [v = k.a] { return v; };
        if (k.hasB) description.isActionInteractable = [v = k.b] { return v; };
        EXPECT_EQ(CreateAction(description)->IsActionInteractable(), k.expected)
            << k.hasA << k.a << k.hasB << k.b;
    }
}

TEST_F(Descriptions, TheTestDescriptionPaysTheLevelsPlayerTenFunds) {
    // A level manager whose player carries a controller with 100 funds, found through the game
    // manager the way a running level finds it (objects left inactive: no level start-up).
    engine::SceneObject& gmObject = world.createObject("GameManager");
    // Switched off before the component is added, so the manager is never on an active object.
    gmObject.setActive(false);
    auto& gm = *gmObject.addComponent<GameFramework::GameManager>();
    engine::SceneObject& levelObject = world.createObject("LevelManager");
    levelObject.setActive(false);
    auto& level = *levelObject.addComponent<GameFramework::LevelManager>();
    engine::SceneObject& player = world.createObject("Player");
    player.setActive(false);
    auto& controller = *player.addComponent<GameFramework::PlayerController>();
    controller.playHapticsOnFundsChange = false;
    // The instance is process-wide state that outlives this test's world, so it has to be cleared
    // again before the test ends.
    GameFramework::GameManager::instance() = &gm;
    GameFramework::GameManager::SetLevel(&level);
    level.playerController = &controller;

    TestActionDescription description;
    std::shared_ptr<Action> action = CreateAction(description);
    std::vector<bool> completions;
    // This event is static and the listener refers to a local vector, so it must be removed before
    // the vector goes out of scope.
    const auto listener = Action::onAnyActionComplete().addListener([&](bool ok) { completions.push_back(ok); });
    action->Perform();
    // The controller starts with 100 funds and the description pays 10.
    EXPECT_EQ(controller.Funds(), 110);
    EXPECT_EQ(action->CurrentAmount, 0);
    // Called on the description directly, so a null action pays nothing and adds no entry to
    // completions, which records the three Perform() calls only.
    EXPECT_FALSE(description.performAction(nullptr));
    EXPECT_EQ(controller.Funds(), 110);

    // A level that found no player controller, then no level at all: false, with the reason.
    level.playerController.reset();
    // The first perform emptied the meter. Refilling it makes sure that the next failure comes
    // from the absent player controller and not from an action that was not ready.
    action->Reset();
    action->Perform();
    // Removes the last link to the level and also leaves the shared instance empty for later
    // tests.
    GameFramework::GameManager::instance().reset();
    action->Reset();
    action->Perform();
    // A failed perform still reports completion, with false, so listeners hear about each of the
    // three attempts.
    EXPECT_EQ(completions, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"PlayerController not found! (variable is set to null). In GetPlayerController() of GameManager",
                                        "Cannot add funds as there is no level manager! In TestActionDescription."}));
    Action::onAnyActionComplete().removeListener(listener);
}

TEST_F(Descriptions, TypeOnlyEntriesNameDescriptionSubclasses) {
    // An entry may be a bare type name or an object with a "type" key; both end up as the same
    // typeName.
    DescriptionHolder* holder = build(R"("descriptionTypes": ["LinearActionDescription", {"type": "TestActionDescription"}])");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->descriptionTypes.size(), 2u);
    EXPECT_EQ(holder->descriptionTypes[0].typeName, "LinearActionDescription");
    EXPECT_EQ(holder->descriptionTypes[1].typeName, "TestActionDescription");
    EXPECT_TRUE(holder->descriptions.empty());
}

// An empty error means the message is only searched for a fragment instead of being compared in
// full.
struct BadEntry {
    const char* fields;
    const char* error;
};

TEST_F(Descriptions, BrokenDescriptionDataIsReportedWithItsPlace) {
    // Full messages have the form file, object path, component, field and index, then the reason.
    // The "/Shop" case names an object that exists but carries no button, so the path resolves and
    // the missing component is what gets reported.
    const BadEntry cases[] = {
        {R"("descriptions": [{"type": "ActionDescription"}])",
         "shop.json: /Shop:DescriptionHolder.descriptions[0]: \"ActionDescription\" is abstract"},
        {R"("descriptions": [{"type": "DirectionalMovementMode"}])",
         "shop.json: /Shop:DescriptionHolder.descriptions[0]: \"DirectionalMovementMode\" is not a ActionDescription"},
        {R"("descriptions": [{"type": "LinearActionDescription", "maxAmountEquation": {"slope": 2}}])",
         "shop.json: /Shop:DescriptionHolder.descriptions[0].maxAmountEquation.slope: unknown field of LinearEquation"},
        {R"("descriptions": [{"type": "EventActionDescription", "actionButton": "/Shop"}])",
         ""},
        {R"("descriptionTypes": ["RecordingButton"])",
         "shop.json: /Shop:DescriptionHolder.descriptionTypes[0]: \"RecordingButton\" is not a ActionDescription"},
    };
    for (const BadEntry& k : cases) {
        SCOPED_TRACE(k.fields);
        // The log is shared by all cases, and without clearing it front() would return the first
        // case's error each time.
        log.clear();
        // The returned holder is ignored because only the reported error matters here.
        build(k.fields);
        const std::vector<std::string> errors = log.texts(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        if (*k.error) EXPECT_EQ(errors.front(), k.error);
        else EXPECT_NE(errors.front().find("has no action button"), std::string::npos) << errors.front();
    }
}

}  // namespace

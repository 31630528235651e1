/*
 * Plays scripted touches through worlds built from JSON and checks how translation modes turn
 * input records into events or steering. A TranslationWorld creates the input manager first, with
 * Tapping as mode 1 and Dragging as mode 2. Then player() builds the entity and runs one frame;
 * after that the subscriptions exist, so a test can count handlers or add its own listener. The
 * tests go from finding a manager and mode, through teardown, broadcast and switching in the
 * component, to stick steering. Connector indices count from one, whereas positions in a
 * component's mode list count from zero.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/InputTranslation/DraggingInputTranslationMode.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/InputTranslation/EventInputTranslationMode.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/InputTranslation/TransformInputTranslationMode.h"
#include "TranslationTestSupport.h"

using namespace GameFramework::InputFramework;
using namespace GameFramework::EC;
using engine::LogLevel;
using engine::input::ScriptedInput;
using inputtest::InputEventReceiver;
using inputtest::InputWorld;
using inputtest::RecordingProp;
using Words = std::vector<std::string>;

using inputtest::TranslationWorld;
using inputtest::eventMode;
using inputtest::kMovement;

// ---- Connection ---------------------------------------------------------------------------------

TEST(InputConnector, CountsTheManagersModesFromOne) {
    TranslationWorld t;
    InputConnector c;
    c.inputManager = t.manager;
    struct Case {
        int idx;
        InputMode* expected;
    };
    // The manager holds two modes, so only 1 and 2 resolve, to list entries 0 and 1. Zero, 3 (one
    // past the end) and -1 must give null instead of reading outside the list.
    const Case cases[] = {{0, nullptr}, {1, t.manager->InputModes()[0]}, {2, t.manager->InputModes()[1]}, {3, nullptr}, {-1, nullptr}};
    for (const Case& k : cases) {
        c.connectedInputModeIdx = k.idx;
        EXPECT_EQ(c.ConnectedInputMode(), k.expected) << k.idx;
    }
    // An index that resolved in the loop gives null as well once there is no manager to look it up
    // in.
    c.inputManager = nullptr;
    c.connectedInputModeIdx = 1;
    EXPECT_EQ(c.ConnectedInputMode(), nullptr);
}

// Repeated event names are not merged: StartInput listed twice subscribes twice, so the single
// press of one tap arrives twice. Its release adds no word because EndInput is not listed.
TEST(InputTranslationMode, FindsTheManagerByTagAndReceivesEachConnectedEventAsOftenAsListed) {
    TranslationWorld t;
    engine::SceneObject* p = t.player("[" + eventMode(1, R"(["StartInput", "StartInput"])") + "]");
    // The cast is unchecked and holds only because eventMode() writes this type into the data.
    auto* mode = static_cast<EventInputTranslationMode*>(t.translation(p)->InputTranslationModes().at(0));
    Words seen;
    mode->onInput.addListener([&](InputEventData* r) { seen.push_back(inputtest::wordFor(*r)); });
    t.w.play(ScriptedInput().tap({300, 300}, 0.0));
    EXPECT_EQ(seen, (Words{"TapStart", "TapStart"}));
}

TEST(InputTranslationMode, AnyInputAlsoListensToTheEventHookThatOnlyOtherCallersUse) {
    TranslationWorld t;
    engine::SceneObject* p = t.player("[" + eventMode(1, R"(["AnyInput"])") + "]");
    auto* mode = static_cast<EventInputTranslationMode*>(t.translation(p)->InputTranslationModes().at(0));
    int calls = 0;
    mode->onInput.addListener([&](InputEventData*) { ++calls; });
    // player() has already run a frame, but the listener was added after it, so the count still
    // starts from zero here.
    t.w.frame();
    EXPECT_EQ(calls, 1) << "the idle tapping update";
    TappingEndData record;
    // No frame runs between the two checks, so the second call can come only from this direct one,
    // delivered before it returns.
    t.tapping().CallInputEvent(&record);
    EXPECT_EQ(calls, 2);
}

TEST(InputTranslationMode, ReportsAMissingManagerAConnectionOutOfRangeAndAMissingConnection) {
    {
        // The capture opens before the world is built, so messages logged while building and
        // initialising are caught too.
        engine::LogCapture log;
        TranslationWorld t(nullptr);
        engine::SceneObject* p = t.player("[" + eventMode(1, R"(["StartInput"])") + "]");
        EXPECT_TRUE(log.contains(LogLevel::Error, "GameFramework.InputFramework.InputManager not found in Level!"));
        // The mode itself is asked, since tapListeners() goes through the manager pointer, which
        // is null in this world.
        EXPECT_EQ(t.translation(p)->InputTranslationModes()[0]->SubscriptionCount(), 0u);
        EXPECT_TRUE(t.translation(p)->InputTranslationModes()[0]->isActive) << "initialised all the same";
    }
    {
        engine::LogCapture log;
        TranslationWorld t;
        // The manager is found here and only the index is wrong, which costs exactly one warning
        // and leaves no handler on the tapping mode.
        t.player("[" + eventMode(5, R"(["StartInput"])") + "]");
        EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u) << "input mode 5 of 2";
        EXPECT_EQ(t.tapListeners(), 0u);
    }
    {
        engine::LogCapture log;
        TranslationWorld t;
        engine::SceneObject& o = t.w.world.createObject("Lonely");
        Entity* e = o.addComponent<Entity>();
        EventInputTranslationMode mode;  // built in code and never validated: no connector
        // With the start flag off the mode ends up inactive, while the first block's mode ends up
        // active. Together they show that initialisation carries on after a failed connection and
        // still applies the flag.
        mode.isActiveAtStart = false;
        mode.InitMode(e);
        EXPECT_TRUE(log.contains(LogLevel::Error, "Input connection in InputTranslationMode of entity Lonely was invalid!"));
        EXPECT_TRUE(mode.IsInitialized());
        EXPECT_FALSE(mode.isActive);
    }
}

TEST(InputTranslationMode, TheManualManagerReferenceIsUsedWhenSet) {
    TranslationWorld t;
    // The reference is a path from the Player object: up to Level, then down to OtherInput.
    // eventMode() puts its extra text on the mode itself, beside inputConnection and not inside
    // it.
    engine::SceneObject* level = t.w.build(R"({"name": "Level", "children": [
        {"name": "OtherInput", "components": [{"type": "InputManager", "inputModeArchetypes": [{"type": "Tapping"}]}]},
        {"name": "Player", "components": [{"type": "Entity"}, {"type": "InputTranslationComponent",
            "inputTranslationModeArchetypes": [)" + eventMode(1, R"(["StartInput"])",
                R"(, "manualReferenceToInputManager": true, "inputManagerManualReference": "../OtherInput")") + "]}]}]}");
    ASSERT_NE(level, nullptr);
    t.w.frame();
    auto* other = level->transform().find("OtherInput")->sceneObject().getComponent<InputManager>();
    EXPECT_EQ(other->InputModes()[0]->onInputStart.listenerCount(), 2u) << "the translation and the broadcast";
    EXPECT_EQ(t.tapListeners(), 0u) << "the tagged manager is not used";
}

TEST(InputTranslationComponent, ADestroyedComponentLeavesNoHandlersInTheInputModes) {
    TranslationWorld t;
    // Starting from zero means that every handler counted below belongs to the player.
    ASSERT_EQ(t.tapListeners(), 0u);
    engine::SceneObject* p = t.player("[" + eventMode(1, R"(["AnyInput"])") + "," + eventMode(1, R"(["StartInput"])") + "]");
    // AnyInput takes all four hooks and StartInput takes one; each active mode adds three handlers
    // for its broadcast, so the sum is 11.
    EXPECT_EQ(t.tapListeners(), 4u + 3u + 1u + 3u);
    t.w.world.destroy(p);
    t.w.frame();
    EXPECT_EQ(t.tapListeners(), 0u);
    // The input modes keep running; nothing calls into the freed modes (the sanitizer run checks).
    t.w.play(ScriptedInput().tap({300, 300}, 0.0));
}

TEST(InputTranslationComponent, ADestroyedManagerLeavesTheComponentSafeToDestroyLater) {
    TranslationWorld t;
    engine::SceneObject* p = t.player("[" + eventMode(1, R"(["StartInput"])") + "]");
    // The manager goes first, so the component is later torn down when the input modes it
    // subscribed to are gone. From here on t.manager must not be used, which also rules out
    // tapListeners(). There is no value to compare; reaching the end is the result.
    t.w.world.destroy(&t.manager->sceneObject());
    t.w.frame();
    t.w.world.destroy(p);
    t.w.frame();
    SUCCEED();
}

TEST(InputTranslationComponent, ActiveModesBroadcastToInputEventComponentsAndInactiveOnesDoNot) {
    TranslationWorld t;
    auto* receiver = t.w.world.createObject("Listener").addComponent<InputEventReceiver>();
    engine::SceneObject* p = t.player("[" + eventMode(1, R"(["StartInput"])") + "]");
    int translated = 0;
    auto* mode = static_cast<EventInputTranslationMode*>(t.translation(p)->InputTranslationModes()[0]);
    mode->onInput.addListener([&](InputEventData*) { ++translated; });
    // The frame run by player() may already have broadcast an idle update, which would stand in
    // front of TapStart.
    receiver->words.clear();

    t.w.play(ScriptedInput().tap({300, 300}, 0.0));
    EXPECT_EQ(receiver->words.front(), "TapStart");
    // The mode connects only StartInput, yet the receiver also gets the end: the broadcast is not
    // limited to the connected events, whereas the translation below counts just the start.
    EXPECT_EQ(std::count(receiver->words.begin(), receiver->words.end(), "TapEnd"), 1);
    EXPECT_EQ(translated, 1);

    t.translation(p)->DeactivateMode(0);
    receiver->words.clear();
    t.w.play(ScriptedInput().tap({300, 300}, 0.0));
    EXPECT_TRUE(receiver->words.empty()) << "no broadcast from an inactive mode";
    EXPECT_EQ(translated, 2) << "the event mode translates while inactive";
}

TEST(InputTranslationComponent, SwitchingLeavesExactlyTheNamedModeActiveAndBadPositionsDoNothing) {
    TranslationWorld t;
    // Empty event lists keep the modes from translating anything; only their active flags matter
    // here.
    const std::string three = "[" + eventMode(1, "[]") + "," + eventMode(1, "[]") + "," + eventMode(1, "[]") + "]";
    engine::SceneObject* p = t.player(three);
    InputTranslationComponent* c = t.translation(p);
    const auto& modes = c->InputTranslationModes();
    // Position 1 is the second mode, as this list counts from zero.
    ITMIdentificationInfo second(1);
    c->SwitchToInputTranslationMode(&second);
    EXPECT_FALSE(modes[0]->isActive);
    EXPECT_TRUE(modes[1]->isActive);
    EXPECT_FALSE(modes[2]->isActive);

    // Both ways of naming a mode are tried: plain numbers beyond either end, then an info one past
    // the last of three modes, then null, which selects the pointer overload. The flags must stay
    // as the switch left them.
    c->DeactivateMode(5);
    c->ActivateMode(-1);
    ITMIdentificationInfo outside(3);
    c->ActivateMode(&outside);
    c->ActivateMode(nullptr);
    EXPECT_FALSE(modes[0]->isActive);
    EXPECT_TRUE(modes[1]->isActive);
    EXPECT_FALSE(modes[2]->isActive);
}

// ---- Dragging steering --------------------------------------------------------------------------

namespace {
// Index 2 is the Dragging mode of the default manager, counted from one.
constexpr const char* kSteering =
    R"([{"type": "DraggingInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 2},
         "connectedInputEvents": ["StartInput", "UpdateInput", "EndInput"]}])";
}

TEST(DraggingInputTranslationMode, TheStickSteersPausesAtThePressPointAndStopsOnRelease) {
    TranslationWorld t;
    // The translation component comes before the movement component: the movement is started
    // once every component is initialised, so the movement's own initialisation cannot undo it.
    engine::SceneObject* p = t.player(kSteering, kMovement);
    auto* movement = p->getComponent<MovementComponent>();
    auto* directional = movement->GetMovementMode<DirectionalMovementMode>();
    ASSERT_NE(directional, nullptr);
    EXPECT_TRUE(directional->CustomDirection());
    EXPECT_TRUE(directional->LookInMovementDirection());
    EXPECT_TRUE(directional->IsMovementInProgress()) << "started by the mode";

    auto& state = t.w.input.state();
    // The touch is written after the input advances and before the world ticks, so the modes see
    // it in that same frame.
    auto frame = [&](auto writeInput) {
        t.w.input.advance(inputtest::kFrame);
        writeInput();
        t.w.world.tick(inputtest::kFrame);
    };
    frame([&] { state.pressTouch(0, {500, 500}); });
    // A frame without motion: the finger is still down with no travel from the press point, so
    // there is no direction to steer in.
    frame([] {});
    EXPECT_FALSE(directional->CanMove()) << "held at the press point: paused";

    frame([&] { state.moveTouch(0, {600, 500}); });
    EXPECT_TRUE(directional->CanMove()) << "resumed";
    EXPECT_EQ(directional->DirectionVector(), glm::vec3(1, 0, 0));
    // The finger is now straight above the press point. Measured from there the stick points along
    // (0, 100), hence pure forward; measured from the last position it would be (-100, 100), a
    // diagonal.
    frame([&] { state.moveTouch(0, {500, 600}); });
    EXPECT_EQ(directional->DirectionVector(), glm::vec3(0, 0, 1)) << "screen up is world forward";

    frame([&] { state.releaseTouch(0, {500, 600}); });
    EXPECT_FALSE(directional->CanMove());
    EXPECT_TRUE(directional->IsMovementInProgress()) << "paused, not ended";
}

TEST(DraggingInputTranslationMode, TurnsTheDirectionByTheCameraYawAtEveryPress) {
    TranslationWorld t;
    engine::SceneObject& rig = t.w.world.createObject("CameraRig");
    rig.setTag("CameraTransform");
    // The pitch of 30 must not reach the result: only the yaw of 90 is expected below. The rig
    // exists before the player, so the first value is taken without a press.
    rig.transform().setEulerAngles({30, 90, 0});
    engine::SceneObject* p = t.player(kSteering, kMovement);
    auto* directional = p->getComponent<MovementComponent>()->GetMovementMode<DirectionalMovementMode>();
    const glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(directional->DVRotator(), yaw90)), 1.0f, 1e-5f);

    rig.transform().setEulerAngles({30, -45, 0});
    // Turning the rig alone is not what is tested; the tap supplies the press at which the yaw is
    // read again.
    t.w.play(ScriptedInput().tap({300, 300}, 0.0));
    const glm::quat yawMinus45 = glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(directional->DVRotator(), yawMinus45)), 1.0f, 1e-5f);
}

TEST(DraggingInputTranslationMode, WithoutMovementItReportsWhatIsMissingAndIgnoresRecords) {
    engine::LogCapture log;
    TranslationWorld t;
    t.player(kSteering);
    EXPECT_TRUE(log.contains(LogLevel::Error, "DraggingInputTranslationMode requires MovementComponent to function."));
    // Cleared so that the next message can come only from the second player, which has a movement
    // component but no directional mode.
    log.clear();
    t.player(kSteering, R"(, {"type": "MovementComponent", "movementModeArchetypes": [{"type": "BobbingMovementMode"}]})");
    EXPECT_TRUE(log.contains(LogLevel::Error, "DraggingInputTranslationMode requires DirectionalMovementMode to function."));
    // Both players are still in the world, so the drag sends records to two modes that have
    // nothing to steer. The test passes if this simply runs through.
    t.w.play(ScriptedInput().drag({400, 400}, {500, 400}, 0.0, 0.1, 3));
}

// The player's hat controller on the shipped fighter: skins and name from the save file (in a
// temporary data directory), the gauge and "Wounded", losing control on death, tumbling off the
// arena; and the player state machine.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Arena/Hat.h"
#include "Arena/HatPlayerController.h"
#include "Arena/MaterialChanger.h"
#include "Arena/PlayerNameField.h"
#include "Arena/PlayerStateMachine.h"
#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiInputField.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/EC/Presentation/VisualComponent.h"
#include "GameFramework/InputFramework/InputManager.h"
#include "GameFramework/SaveManager.h"
#include "tests/common/ArenaTestEnvironment.h"

namespace fs = std::filesystem;
using namespace engine;
using namespace GameFramework;
using namespace GameFramework::EC;

namespace {

// The shipped fighter as the player, with a second model ("BodyAlt": its first child holds the
// hat location, its second is its visible shape), a name field and one input translation mode.
constexpr const char* kPlayerTemplate = R"({"name": "Player", "tag": "Player", "template": "templates/fighter.json",
  "components": [
    {"type": "VisualComponent", "visualGOs": ["Body/Torso"]},
    {"type": "InputTranslationComponent", "inputTranslationModeArchetypes": [{"type": "EventInputTranslationMode"}]},
    {"type": "HatPlayerController", "rb": ".", "targetCollider": ".", "playerNameField": "NameField",
     "inputTranslationComponent": ".", "playerSkinGOs": ["Body", "BodyAlt"]}],
  "children": [
    {"name": "BodyAlt", "active": false, "position": [0, 0.9, 0], "children": [
      {"name": "AltHead", "children": [{"name": "HatEquipLocation", "position": [0, 1, 0]}]},
      {"name": "AltShape"}]},
    {"name": "NameField", "components": [{"type": "UiInputField"}, {"type": "PlayerNameField"}]}]})";

// Each test gets its own world with a floor, an InputManager and a SaveManager, and a private data
// directory for the save file. SpawnPlayer adds the fighter when a test wants it, so saved values
// can be put in place beforehand. `saves` counts OnSave events, which is how the tests tell a
// restored value from a written one, and `log` holds what was reported since the end of SetUp.
class PlayerWorld : public ::testing::Test {
protected:
    // One tick is 0.02 s, so 50 ticks make a simulated second.
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        environment.emplace(HAT_CONTENT_DIR);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run in parallel processes from sharing
        // a save file. Anything a stopped run left under the same name is removed before use.
        dataDir = fs::temp_directory_path() /
                  ("hat_arena_player_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // Set before the save manager is created and initialised, so that the save file belongs to
        // this test and not to the user's real data.
        platform::PersistentDataDirectory::setOverride(dataDir);
        world.getOrAddSystem<PhysicsSystem>();
        SceneObject& floor = world.createObject("Floor");
        floor.setLayer(layers::fromName("Floor"));
        // The box is 1 high and centred at y = -0.5, so its top lies at y = 0, where the players
        // are spawned. It is 20 wide, which puts its edges at x and z = 10 and -10; the falling
        // test starts at x = 9 for that reason.
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>()->size = glm::vec3(20.0f, 1.0f, 20.0f);
        SceneObject& inputObject = world.createObject("InputManager");  // the player's input reaches for it
        inputObject.setTag("InputManager");
        inputObject.addComponent<InputFramework::InputManager>();
        SceneObject& saverObject = world.createObject("SaveManager");
        saver = saverObject.addComponent<SaveManager>();
        saver->Init();
        // Counting starts here, after Init. The listener captures the fixture, which outlives the
        // save manager's object because `world` is one of its members.
        saver->OnSave.addListener([this] { ++saves; });
        // Messages from the setup itself are dropped, since several tests compare the complete
        // list of errors.
        log.clear();
    }
    void TearDown() override {
        // The instance handle is shared by the whole process, while the object it refers to
        // belongs to this fixture's world. It is cleared here so that the next test does not start
        // with a reference to this one's save manager.
        SaveManager::instance().reset();
        environment.reset();
        platform::PersistentDataDirectory::clearOverride();
        fs::remove_all(dataDir);
    }

    // Parses the template, instantiates it and ticks once. A failed parse or instantiation is
    // recorded with the last log line as its reason and gives null, so callers assert on the
    // result before using it. EXPECT is used because ASSERT needs a function that returns void.
    HatPlayerController* SpawnPlayer(const glm::vec3& at = glm::vec3(0.0f)) {
        auto tmpl = Template::fromText(kPlayerTemplate, "player-under-test.json");
        SceneObject* o = tmpl ? world.instantiate(*tmpl, at, glm::quat(1, 0, 0, 0)) : nullptr;
        EXPECT_NE(o, nullptr) << (log.lines().empty() ? "" : log.lines().back().text);
        Frames(1);  // the saved name and skin are taken before the first frame
        return o ? o->getComponent<HatPlayerController>() : nullptr;
    }
    // The path is relative to the fighter's root and must exist, since the result is dereferenced
    // at once. Inactive children are found as well, which the skin tests need to look at the model
    // that is not worn.
    SceneObject& Child(HatPlayerController& c, const char* path) { return c.transform().find(path)->sceneObject(); }
    template <class T>
    T* Get(HatPlayerController& c) {
        return c.sceneObject().getComponent<T>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.tick(kFrame);
    }

    World world;
    LogCapture log;
    // Owned by its object in `world`. It is kept so that a test can take the save manager out of
    // the instance handle and put it back.
    SaveManager* saver = nullptr;
    int saves = 0;
    fs::path dataDir;
    // Optional so that SetUp and TearDown decide when it begins and ends, instead of the
    // construction and destruction of the fixture.
    std::optional<gametest::ArenaTestEnvironment> environment;
};

// ---- skins

TEST_F(PlayerWorld, TheSavedSkinChoosesTheModelItsHatLocationAndItsVisualsWithoutWritingTheFile) {
    struct Case {
        int saved;
        const char* activeModel;
        const char* inactiveModel;
        const char* hatLocation;  // path from the fighter
        const char* visual;
    };
    const std::vector<Case> cases = {
        {0, "Body", "BodyAlt", "Body/Head/HatEquipLocation", "Body/Torso"},
        {1, "BodyAlt", "Body", "BodyAlt/AltHead/HatEquipLocation", "BodyAlt/AltShape"},
    };
    for (const Case& c : cases) {
        // Set stores the value without raising OnSave; the invalid index test relies on this, as
        // it expects zero saves after the same call. The counter therefore measures only what
        // spawning the player does.
        SaveManager::Set(HatPlayerController::kSkinKey, int32_t{c.saved});
        saves = 0;
        HatPlayerController* player = SpawnPlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->playerSkinIdx, c.saved);
        EXPECT_TRUE(Child(*player, c.activeModel).activeSelf()) << c.saved;
        EXPECT_FALSE(Child(*player, c.inactiveModel).activeSelf()) << c.saved;
        EXPECT_EQ(Get<PropComponent>(*player)->PropEquipLocation(), &Child(*player, c.hatLocation)) << c.saved;
        // The template lists Body/Torso. For skin 1 the list must hold BodyAlt/AltShape instead,
        // and still have one entry: the visual is replaced, not appended.
        const auto& visuals = Get<VisualComponent>(*player)->visualGOs;
        ASSERT_EQ(visuals.size(), 1u) << c.saved;
        EXPECT_EQ(visuals[0].get(), &Child(*player, c.visual)) << c.saved;
        EXPECT_EQ(saves, 0) << "restoring the skin writes nothing";
        // A model other than the initial one must end up as the fighter's first child. Skin 0 is
        // worn from the start, so nothing is asked of the child order there.
        if (c.saved != 0) EXPECT_EQ(player->transform().child(0), &Child(*player, c.activeModel).transform());
        // Both cases share one world. Immediate destruction makes sure the first player is gone
        // before the second is spawned.
        world.destroyImmediate(&player->sceneObject());
    }
}

TEST_F(PlayerWorld, APlayerCreatedBeforeTheScenesSaveManagerStillGetsItsSavedSkinAndName) {
    SaveManager::Set(HatPlayerController::kSkinKey, int32_t{1});
    SaveManager::Set(HatPlayerController::kNameKey, std::string("Ann"));
    // The values are stored while the instance is set, and only then is the handle cleared.
    // Instantiation below thus runs with no save manager to ask, and a controller that read its
    // values at that moment would miss skin 1 and "Ann".
    SaveManager::instance().reset();  // the scene's save manager is not set up yet
    auto tmpl = Template::fromText(kPlayerTemplate, "player-under-test.json");
    // SpawnPlayer cannot be used here: it ticks right after instantiating and leaves no gap in
    // which to put the save manager back.
    SceneObject* o = world.instantiate(*tmpl);
    ASSERT_NE(o, nullptr);
    SaveManager::instance() = saver;  // ... and is by the first frame
    Frames(1);
    auto* player = o->getComponent<HatPlayerController>();
    EXPECT_EQ(player->playerSkinIdx, 1);
    EXPECT_TRUE(Child(*player, "BodyAlt").activeSelf());
    EXPECT_EQ(Child(*player, "NameField").getComponent<ui::UiInputField>()->text, "Ann");
    // Waiting for the save manager is a normal start order, so it must not be reported as an error
    // either.
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << log.texts(LogLevel::Error).front();
}

TEST_F(PlayerWorld, ChoosingASkinSavesItOnceAndChoosingItAgainWritesNothing) {
    HatPlayerController* player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    player->SetPlayerSkin(0);
    EXPECT_EQ(saves, 0) << "skin 0 is already worn";
    // A save happens only on a change: index 1 brings the count to 1, index 1 again leaves it
    // there, and going back to 0 makes it 2.
    player->SetPlayerSkin(1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(SaveManager::Get(HatPlayerController::kSkinKey, true), SaveValue(int32_t{1})) << "in the file";
    player->SetPlayerSkin(1);
    EXPECT_EQ(saves, 1);
    player->SetPlayerSkin(0);
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(Child(*player, "Body").activeSelf());
    EXPECT_EQ(Get<PropComponent>(*player)->PropEquipLocation(), &Child(*player, "Body/Head/HatEquipLocation"));
}

TEST_F(PlayerWorld, ASkinIndexOutsideTheModelsIsReportedAndChangesNothing) {
    // Two models make 0 and 1 the valid indices, so 2 is the first one past the end and -1 the
    // first one below the start. Either way the player keeps skin 0 and the Body model.
    for (int bad : {2, -1}) {
        SaveManager::Set(HatPlayerController::kSkinKey, int32_t{bad});
        // The previous pass ended with a direct call using a bad index. Clearing here leaves only
        // the message from restoring the saved index, and the comparison of the whole list demands
        // exactly one.
        log.clear();
        HatPlayerController* player = SpawnPlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->playerSkinIdx, 0) << bad;
        EXPECT_TRUE(Child(*player, "Body").activeSelf()) << bad;
        EXPECT_EQ(log.texts(LogLevel::Error),
                  std::vector<std::string>{"Invalid skin index " + std::to_string(bad) +
                                           " (2 skins) in SetPlayerSkin of HatPlayerController on Player."});
        // The direct call must refuse the index as the restore does. `saves` is not reset between
        // the passes, so it has to stay 0 through both.
        player->SetPlayerSkin(bad);
        EXPECT_EQ(saves, 0) << bad;
        world.destroyImmediate(&player->sceneObject());
    }
}

// ---- name

TEST_F(PlayerWorld, TheNameFieldShowsTheSavedNameAndEveryEditIsWrittenToTheFile) {
    HatPlayerController* player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    auto* field = Child(*player, "NameField").getComponent<ui::UiInputField>();
    EXPECT_EQ(field->text, HatPlayerController::kDefaultName) << "a fresh save shows the default";
    EXPECT_EQ(saves, 0);
    // setText counts as an edit and leads to one save. Filling the field from the save file must
    // not: the count is 0 after the first spawn and still 1 after the second.
    field->setText("Ann");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(SaveManager::Get(HatPlayerController::kNameKey, true), SaveValue(std::string("Ann")));
    world.destroyImmediate(&player->sceneObject());

    // The next player (the next scene) starts with the saved name.
    player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Child(*player, "NameField").getComponent<ui::UiInputField>()->text, "Ann");
    EXPECT_EQ(saves, 1);
}

// ---- gauge and wounds

TEST_F(PlayerWorld, TheWornHatsGaugeShowsItsStaminaAndWoundedFollowsHealthWithOrWithoutAHat) {
    HatPlayerController* player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    auto* life = Get<LifeComponent>(*player);
    auto* animator = Get<anim::Animator>(*player);
    struct Case {
        float health;
        bool wounded;
    };
    // The limit is strict: 30 is not wounded, 29 is. The same rows run without and with a hat, and
    // since the first pass ends at health 1, the second pass starting at 100 also shows that the
    // flag is cleared again.
    const std::vector<Case> cases = {{100.0f, false}, {31.0f, false}, {30.0f, false}, {29.0f, true}, {1.0f, true}};
    Frames(1);
    for (const Case& c : cases) {
        life->SetHealth(c.health);
        // The animator's flag is brought up to date during a tick, so a frame has to pass between
        // setting the health and reading it.
        Frames(1);
        EXPECT_EQ(animator->getBool("Wounded"), c.wounded) << "no hat, health " << c.health;
    }

    auto tmpl = Template::load("templates/hats/HammerHat.json");
    ASSERT_NE(tmpl, nullptr);
    Hat* hat = world.instantiate(*tmpl)->getComponent<Hat>();
    Get<PropComponent>(*player)->EquipProp(hat, true);
    // A quarter of the maximum is the value expected below as the material's _Offset: the gauge
    // shows stamina divided by maximum stamina, here 0.25. It is set after equipping, and the
    // frames of the health rows carry it to the gauge.
    hat->hatStamina = hat->HatMaxStamina() * 0.25f;
    for (const Case& c : cases) {
        life->SetHealth(c.health);
        Frames(1);
        EXPECT_EQ(animator->getBool("Wounded"), c.wounded) << "with a hat, health " << c.health;
    }
    auto* gauge = hat->transform().child(0)->sceneObject().getComponent<MaterialChanger>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_FLOAT_EQ(gauge->targetRenderer->material.getFloat("_Offset"), 0.25f);
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << log.texts(LogLevel::Warning).front();
}

// ---- death and falling out

TEST_F(PlayerWorld, DeathTakesControlAwayAndWithACauserTheBodyStaysWhereItDied) {
    for (bool withCauser : {false, true}) {
        HatPlayerController* player = SpawnPlayer();
        ASSERT_NE(player, nullptr);
        SceneObject& killer = world.createObject("Killer");
        Frames(1);
        auto* input = Get<InputTranslationComponent>(*player);
        ASSERT_EQ(input->InputTranslationModes().size(), 1u);
        // Checked first, so that the inactive mode below is known to be the result of the death.
        ASSERT_TRUE(input->InputTranslationModes()[0]->isActive);
        // OnDeath is called directly and the health is left alone, so only the controller's own
        // reaction is tested. The second argument is the causer. With one, the body becomes
        // kinematic and physics stops moving it; without one, it stays dynamic.
        player->OnDeath(Get<Entity>(*player), withCauser ? &killer : nullptr);
        EXPECT_FALSE(input->InputTranslationModes()[0]->isActive) << withCauser;
        EXPECT_FALSE(input->enabled()) << withCauser;
        EXPECT_EQ(Get<Rigidbody>(*player)->isKinematic, withCauser);
        world.destroyImmediate(&player->sceneObject());
        world.destroyImmediate(&killer);
    }
}

TEST_F(PlayerWorld, FallingOffTheArenaKeepsTheLastWalkingVelocityAndStopsBeingATarget) {
    HatPlayerController* player = SpawnPlayer({9.0f, 0.0f, 0.0f});
    ASSERT_NE(player, nullptr);
    auto* movement = Get<MovementComponent>(*player);
    auto* mode = movement->GetMovementMode<DirectionalMovementMode>();
    ASSERT_NE(mode, nullptr);
    // The walk moves the body by position, so only a velocity measured from the positions (as
    // the shipped fighter's walk is) tells how fast it went.
    ASSERT_TRUE(mode->calculateVelocityEventIfRB);
    // The walking direction comes from the test instead of from input: straight along +x, towards
    // the edge one unit away.
    mode->SetCustomDirection(true);
    mode->SetDirectionVector({1.0f, 0.0f, 0.0f});
    Frames(1);
    movement->StartMove();
    bool fellOut = false;
    movement->onFallOut.addListener([&] { fellOut = true; });
    glm::vec3 walking(0.0f);
    // At most 200 frames, or 4 s, so a player that never falls fails the assertion below instead
    // of hanging the test. The velocity is read before each tick, which leaves in `walking` the
    // last value from before the fall was announced.
    for (int i = 0; i < 200 && !fellOut; ++i) {
        walking = mode->CurrentVelocity();
        Frames(1);
    }
    ASSERT_TRUE(fellOut);
    // Guards the comparison that follows: if the player had hardly moved, a body standing still
    // would match as well.
    ASSERT_GT(walking.x, 0.5f * mode->MovementSpeed());
    auto* body = Get<Rigidbody>(*player);
    EXPECT_NEAR(body->velocity().x, walking.x, 0.25f) << "it does not stop dead at the edge";
    // With no constraints left the body is free to tumble. The disabled movement no longer steers
    // it, and the disabled capsule no longer offers a collider to hit.
    EXPECT_EQ(body->constraints, RigidbodyConstraints{});
    EXPECT_FALSE(movement->enabled());
    EXPECT_FALSE(Get<CapsuleCollider>(*player)->enabled());
}

TEST_F(PlayerWorld, CollisionsNeverSpinThePlayer) {
    HatPlayerController* player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    Frames(1);
    auto* body = Get<Rigidbody>(*player);
    // With the rotation constraints gone, a spin that vanishes within the next tick was cleared by
    // something other than frozen axes.
    body->setConstraints(RigidbodyConstraints{});  // not even a free body spins
    body->setAngularVelocity({0.0f, 3.0f, 0.0f});
    // Shows that the body accepted the spin, without which the zero after the tick would prove
    // nothing.
    ASSERT_NE(body->angularVelocity(), glm::vec3(0.0f));
    Frames(1);
    EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
}

// ---- state machine

class RecordingStateMachine : public PlayerStateMachine {
public:
    // Callbacks in the order they ran. The tests compare the whole list, so an extra, missing or
    // misplaced call fails.
    std::vector<std::string> calls;

protected:
    void OnEnterIdle() override { calls.push_back("enter idle"); }
    void OnEnterWalk() override { calls.push_back("enter walk"); }
    void OnEnterRun() override { calls.push_back("enter run"); }
    void OnEnterJump() override { calls.push_back("enter jump"); }
    void OnUpdateIdle() override { calls.push_back("update idle"); }
    void OnUpdateWalk() override { calls.push_back("update walk"); }
    void OnUpdateRun() override { calls.push_back("update run"); }
    void OnUpdateJump() override { calls.push_back("update jump"); }
    void OnExitIdle() override { calls.push_back("exit idle"); }
    void OnExitWalk() override { calls.push_back("exit walk"); }
    void OnExitRun() override { calls.push_back("exit run"); }
    void OnExitJump() override { calls.push_back("exit jump"); }
};

TEST_F(PlayerWorld, TheStateMachineStartsInIdleAndTransitionsExitThenEnter) {
    SceneObject& o = world.createObject("Character");
    auto* machine = o.addComponent<RecordingStateMachine>();
    // The state set before the first frame does not last: the first tick records "exit run",
    // "enter idle" and "update idle". No "enter run" appears, because SetCurrentState runs no
    // handlers.
    machine->SetCurrentState(PlayerState::RUN);
    Frames(1);
    machine->TransitionToState(PlayerState::WALK);
    // The two-argument form names the state to leave and the state to enter. The machine is in
    // WALK at this point, yet the handlers run are "exit jump" and "enter run", and "exit walk" is
    // never recorded.
    machine->TransitionToState(PlayerState::JUMP, PlayerState::RUN);
    Frames(1);
    EXPECT_EQ(machine->calls, (std::vector<std::string>{"exit run", "enter idle", "update idle", "exit idle",
                                                         "enter walk", "exit jump", "enter run", "update run"}));
    EXPECT_EQ(machine->CurrentState(), PlayerState::RUN);
}

TEST_F(PlayerWorld, AStateOutsideTheFourIsReportedByEachHandlerAndOtherwiseIgnored) {
    SceneObject& o = world.createObject("Character");
    auto* machine = o.addComponent<RecordingStateMachine>();
    // The first frame puts the machine into idle, which is the state the transition below has to
    // leave.
    Frames(1);
    machine->calls.clear();
    log.clear();
    const auto invalid = static_cast<PlayerState>(7);
    machine->OnStateEnter(invalid);
    machine->OnStateUpdate(invalid);
    machine->OnStateExit(invalid);
    // Leaving idle is valid and is the one callback recorded; entering -2 is then reported. It
    // also shows that the three direct handler calls with 7 did not change the current state.
    machine->TransitionToState(static_cast<PlayerState>(-2));
    EXPECT_TRUE(machine->calls == std::vector<std::string>{"exit idle"});
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"OnStateEnter: Invalid state 7", "OnStateUpdate: Invalid state 7",
                                        "OnStateExit: Invalid state 7", "OnStateEnter: Invalid state -2"}));
    log.clear();
    // The invalid state was stored as the current one all the same, so the next frame's update
    // reports it again.
    Frames(1);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"OnStateUpdate: Invalid state -2"});
}

}  // namespace

// The player controller's funds (arithmetic, save entry, vibration, animated display), the
// checkpoints and the game manager's respawn at them, and the bonus sections, over a small test
// level (content/scenes/level.json) with a persistent game manager, a UI manager and a save file
// in a temporary data directory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EngineTypes.h"
#include "GameFramework/BonusSection.h"
#include "GameFramework/CameraManager.h"
#include "GameFramework/Checkpoint.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/FundsDisplay.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Core/GameState.h"
#include "GameFramework/IdleArcadeController.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/POI/PointOfInterest.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/SaveFileStore.h"
#include "GameFramework/UI/UIManager.h"
#include "GameTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/HapticClip.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/ui/UiSystem.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using namespace GameFramework;

namespace {

/// The funds screen's text, as the funds display would show it.
class FundsProbe : public engine::Component, public IFundsDisplay {
public:
    // Holds the texts in call order without merging repeats, so a test can compare the whole
    // sequence and notice an extra update.
    std::vector<std::string> texts;
    void SetFundsText(std::string_view text) override { texts.emplace_back(text); }
};

// Carry stack whose item count a test sets by hand. It is added from code with addComponent, while
// FundsProbe is fetched from an object the level creates and so needs a registered name.
class CarryProbe : public engine::Component, public ICarryStack {
public:
    int items = 0;
    bool IsStackEmpty() const override { return items == 0; }
};

// Fills the process-wide type registry. SetUp calls this for each test, so the static flag keeps
// the registration to a single pass per process.
void registerTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::TypeRegistry& r = engine::TypeRegistry::instance();
    RegisterAllTypes(r);
    // fundsScreen() looks for this component on the level's funds canvas, so the type has to be
    // known by name before the scene loads.
    r.component<FundsProbe>("FundsProbe");
}

// Gives each test its own world and data directory. Tests that need the level call startLevel()
// themselves; the others build objects in the empty world.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTypes();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite name, test name and process id together keep test processes that run at the same
        // time out of each other's save files.
        dataDir = fs::temp_directory_path() / ("hat_player_" + std::string(test->test_suite_name()) + "_" +
                                               test->name() + "_" + std::to_string(::getpid()));
        // Clears what an interrupted run may have left under the same name. A leftover save.dat
        // would replace the default funds that several tests expect.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // Points the persistent data directory at the temporary one before the world exists, so
        // the save.dat that savedFunds() reads is the one the game writes.
        engine::platform::PersistentDataDirectory::setOverride(dataDir);
        engine::setContentRoot(HAT_TEST_DATA_DIR "/content");
        // Cleared here and again in TearDown, so templates cached under one content root are not
        // carried over to another.
        engine::Template::clearCache();
        world = std::make_unique<engine::World>();
        engine::audio::AudioEngineConfig audio;
        audio.output = engine::audio::AudioOutput::Silent;
        world->getOrAddSystem<engine::audio::AudioSystem>(audio);
        world->getOrAddSystem<engine::input::InputSystem>().state().setScreenSize({540, 960});
        engine::ui::UiSystem::of(*world);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to load
        // scene 0 without the build list.
        ASSERT_TRUE(world->scenes().loadBuildList());
    }
    void TearDown() override {
        // The world goes first, while the content root and data directory it ran with are still in
        // place. The directory is deleted last, after the override on it has been cleared.
        world.reset();
        engine::Template::clearCache();
        engine::setContentRoot("content");
        engine::platform::PersistentDataDirectory::clearOverride();
        fs::remove_all(dataDir);
    }

    // Advances input and then the world by the same time step, given in seconds. Tests pass a
    // larger step when they need round numbers, such as 0.25.
    void frame(float dt = 1.0f / 60.0f) {
        world->getOrAddSystem<engine::input::InputSystem>().advance(dt);
        world->tick(dt);
    }
    /// Loads the test level and runs its first frame.
    void startLevel() {
        ASSERT_TRUE(world->scenes().loadSceneNow(0));
        frame();
    }
    engine::SceneObject& object(const char* name) {
        engine::SceneObject* o = world->findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    PlayerController& player() { return *object("Player").getComponent<PlayerController>(); }
    // Looks the screen up again on each call, because a scene reload replaces the objects. It goes
    // through GameManager::Level(), so the level must have been started.
    FundsProbe& fundsScreen() {
        return *GameManager::Level()->UI()->CanvasObject(UI::GameCanvas::Funds)->getComponent<FundsProbe>();
    }
    Checkpoint& checkpoint(const char* name) { return *object(name).getComponent<Checkpoint>(); }
    // Reads the funds back from the file on disk, not from the running game. Returns -1 when the
    // file is missing or does not load, when it has no playerFunds entry, or when that entry is
    // not an int32_t.
    int savedFunds() const {
        const SaveLoadResult loaded = loadSaveFile(dataDir / "save.dat");
        if (!loaded.fileExisted || !loaded.ok) return -1;
        const SaveValue* value = loaded.data.getEntry("playerFunds");
        const int32_t* i = value ? std::get_if<int32_t>(value) : nullptr;
        return i ? *i : -1;
    }
    // Counts the reward boards in the world, leaving out those already marked for destruction.
    // Boards add up over a test, so later checks compare against the earlier total.
    int boards() const {
        int n = 0;
        world->forEachObject(true, [&](engine::SceneObject& o) {
            n += o.name() == "MultiplierBoard" && !o.isDestroyRequested() ? 1 : 0;
            return true;
        });
        return n;
    }

    fs::path dataDir;
    // Held by pointer so that TearDown can destroy the world at a chosen point, before the global
    // overrides are undone.
    std::unique_ptr<engine::World> world;
};

// ---- Funds ------------------------------------------------------------------------------------

TEST_F(PlayerTest, FundsStartAtTheDefaultAndChangeOnlyByValidAmounts) {
    // Created in code without loading the level, so this controller has no save entry and its
    // funds stay in memory.
    engine::SceneObject& o = world->createObject("Lone");
    auto* controller = o.addComponent<PlayerController>();
    controller->funds = 7;  // the starting funds come from defaultFunds, not from this field
    frame();
    ASSERT_EQ(controller->Funds(), 100);

    // The rows build on each other: each starts from the funds the previous row left. From 150,
    // deducting 151 is refused, while deducting 150 is accepted and leaves 0. Adding INT32_MAX to
    // 1 stops at INT32_MAX instead of wrapping, and adding 1 more still counts as accepted
    // although the funds stay the same.
    struct Step {
        bool add;
        int32_t amount;
        bool accepted;
        int32_t fundsAfter;
    } steps[] = {
        {true, 0, false, 100},   {true, -5, false, 100},  {true, 50, true, 150},     {false, 0, false, 150},
        {false, -1, false, 150}, {false, 151, false, 150}, {false, 150, true, 0},     {false, 1, false, 0},
        {true, 1, true, 1},      {true, INT32_MAX, true, INT32_MAX}, {true, 1, true, INT32_MAX},
    };
    for (const Step& s : steps) {
        const bool accepted = s.add ? controller->AddFunds(s.amount) : controller->DeductFunds(s.amount);
        EXPECT_EQ(accepted, s.accepted) << (s.add ? "add " : "deduct ") << s.amount;
        EXPECT_EQ(controller->Funds(), s.fundsAfter) << (s.add ? "add " : "deduct ") << s.amount;
    }
    // Without a save entry nothing was written.
    EXPECT_FALSE(fs::exists(dataDir / "save.dat"));
}

TEST_F(PlayerTest, SerializedFundsStartFromTheDefaultAndEveryChangeIsWrittenAtOnce) {
    startLevel();
    EXPECT_EQ(player().Funds(), 250);
    // Here -1 means that loading the level has not produced a readable playerFunds entry on disk.
    EXPECT_EQ(savedFunds(), -1);  // stored in memory only until the first change

    ASSERT_TRUE(player().AddFunds(50));
    EXPECT_EQ(savedFunds(), 300);
    ASSERT_TRUE(player().DeductFunds(120));
    EXPECT_EQ(savedFunds(), 180);
    // The refused deduction must leave the file alone as well: 250 + 50 - 120 = 180 is still there
    // afterwards.
    EXPECT_FALSE(player().DeductFunds(1000));
    EXPECT_EQ(savedFunds(), 180);

    // The next scene initialisation re-reads the file.
    ASSERT_TRUE(world->scenes().loadSceneNow(0));
    frame();
    EXPECT_EQ(player().Funds(), 180);
    // The first text shown is already 180, so the display starts at the loaded value and does not
    // count towards it from the default of 250.
    EXPECT_EQ(fundsScreen().texts.front(), "180");
}

TEST_F(PlayerTest, ASavedFundsEntryOfAnotherTypeIsReportedAndTheDefaultUsed) {
    SaveData data;
    // Stores a string under the key the controller reads as an integer. This has to happen before
    // startLevel(), since the entry is read while the level starts up.
    data.setEntry("playerFunds", std::string("lots"));
    ASSERT_TRUE(storeSaveFile(dataDir / "save.dat", data));
    // Capture begins before the level starts, because the warning is logged during that start.
    LogCapture log;
    startLevel();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Save entry \"playerFunds\" is not a 32-bit integer; using 250."));
    EXPECT_EQ(player().Funds(), 250);
    ASSERT_TRUE(player().AddFunds(1));
    // The change to 251 replaces the string with an integer; savedFunds() would return -1 if the
    // old entry were still there.
    EXPECT_EQ(savedFunds(), 251);
}

TEST_F(PlayerTest, EveryAcceptedFundsChangeVibratesUnlessSwitchedOff) {
    startLevel();
    engine::platform::Haptics haptics;
    // GameState is given the address of a local object, so the pointer has to be taken back before
    // this test returns.
    GameState::SetHaptics(&haptics);
    auto clip = std::make_shared<engine::platform::HapticClip>();
    clip->name = "tick";
    clip->pulses.push_back({0.0f, 0.05f, 1.0f, 0.5f});
    GameManager::Instance()->defaultHapticClip.clip = clip;
    // With no haptic device, playing a clip shows up as a log line carrying the clip's name, and
    // counting that line counts the vibrations.
    const char* line = "Haptics: playing tick (no haptic device)";

    LogCapture log;
    // Of the four calls, adding 10 and deducting 5 are accepted. Adding 0 and deducting 100000
    // from 255 are refused, so two vibrations are expected.
    player().AddFunds(10);
    player().DeductFunds(5);
    player().AddFunds(0);
    player().DeductFunds(100000);
    EXPECT_EQ(log.count(LogLevel::Information, line), 2);

    // The next change is accepted as well, yet the count has to stay at 2.
    player().playHapticsOnFundsChange = false;
    player().AddFunds(10);
    EXPECT_EQ(log.count(LogLevel::Information, line), 2);
    GameState::SetHaptics(nullptr);
}

TEST_F(PlayerTest, TheFundsDisplayRunsToTheNewValueAtFiveHundredPerSecond) {
    startLevel();
    FundsProbe& screen = fundsScreen();
    // Starting the level sends one text, the starting funds. It is cleared so that the later
    // comparisons hold only the animation steps.
    EXPECT_EQ(screen.texts, std::vector<std::string>{"250"});
    screen.texts.clear();

    ASSERT_TRUE(player().AddFunds(500));
    // Each frame of 0.25 s moves the display by 500 * 0.25 = 125. The fourth reaches 750, and the
    // fifth is there to show that nothing more is sent.
    for (int i = 0; i < 5; ++i) frame(0.25f);
    // 500 more over one second, then no further updates once it has arrived.
    EXPECT_EQ(screen.texts, (std::vector<std::string>{"375", "500", "625", "750"}));
    EXPECT_EQ(player().VisualFunds(), 750.0f);

    screen.texts.clear();
    // The target is 750 - 200 = 550. The first frame shows 625; a second full step would give 500,
    // so it has to stop at 550.
    ASSERT_TRUE(player().DeductFunds(200));
    frame(0.25f);
    frame(0.25f);
    EXPECT_EQ(screen.texts, (std::vector<std::string>{"625", "550"}));  // no overshoot on the way down
}

TEST_F(PlayerTest, TheLevelManagerFindsThePlayerControllerOnThePlayersObject) {
    startLevel();
    LevelManager* level = GameManager::Level();
    EXPECT_EQ(level->GetPlayerController(), &player());

    // With the controller gone, the level manager must answer null and log an error, not hand back
    // the pointer it returned above.
    world->destroyImmediate(&player());
    LogCapture log;
    EXPECT_EQ(level->GetPlayerController(), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "PlayerController not found! (variable is set to null). In GetPlayerController() of GameManager"));
}

TEST_F(PlayerTest, AnIdleArcadeControllerCarriesWhileItsStackHoldsItems) {
    engine::SceneObject& stackObject = world->createObject("Stack");
    auto* stack = stackObject.addComponent<CarryProbe>();
    engine::SceneObject& o = world->createObject("Carrier");
    auto* controller = o.addComponent<IdleArcadeController>();
    // The field takes the object, not the component; the controller gets at the ICarryStack
    // through it.
    controller->stack = &stackObject;
    // A frame runs between each change of the stack and the check, so the test does not demand
    // that IsCarrying() follows within the same frame.
    frame();
    EXPECT_FALSE(controller->IsCarrying());
    stack->items = 2;
    frame();
    EXPECT_TRUE(controller->IsCarrying());
    stack->items = 0;
    frame();
    EXPECT_FALSE(controller->IsCarrying());
}

// ---- Checkpoints ------------------------------------------------------------------------------

TEST_F(PlayerTest, OnlyTheLastActivatedCheckpointIsActive) {
    startLevel();
    Checkpoint& a = checkpoint("CheckpointA");
    Checkpoint& b = checkpoint("CheckpointB");
    // The active checkpoint is shared by all checkpoints through a static accessor, and it has to
    // be empty here even when earlier tests in this process activated one.
    EXPECT_EQ(Checkpoint::ActivatedCheckpoint(), nullptr);

    a.ActivateCheckpoint();
    EXPECT_TRUE(a.IsCheckpointActive());
    // Activating B is enough to switch A off; no call on A is needed.
    b.ActivateCheckpoint();
    EXPECT_FALSE(a.IsCheckpointActive());
    EXPECT_TRUE(b.IsCheckpointActive());
    EXPECT_EQ(Checkpoint::ActivatedCheckpoint(), &b);

    // Deactivating another checkpoint leaves the active one alone; deactivating it clears it.
    a.DeactivateCheckpoint();
    EXPECT_EQ(Checkpoint::ActivatedCheckpoint(), &b);
    b.DeactivateCheckpoint();
    EXPECT_FALSE(b.IsCheckpointActive());
    EXPECT_EQ(Checkpoint::ActivatedCheckpoint(), nullptr);
}

TEST_F(PlayerTest, ACheckpointActivatesWithItsPointOfInterestUntilItIsDestroyed) {
    startLevel();
    auto* gate = object("Gate").getComponent<POI::PointOfInterest>();
    // Makes A the active one first, so that the switch to B can only come from the event.
    checkpoint("CheckpointA").ActivateCheckpoint();

    gate->onPOIActivated.invoke();
    EXPECT_EQ(Checkpoint::ActivatedCheckpoint(), &checkpoint("CheckpointB"));

    // Puts A back in charge. If B's handler still ran after its destruction, the last check would
    // no longer find A.
    checkpoint("CheckpointA").ActivateCheckpoint();
    world->destroy(&object("CheckpointB"));
    // Lets the requested destruction take place before the event is raised again.
    frame();
    gate->onPOIActivated.invoke();  // no longer subscribed
    EXPECT_EQ(Checkpoint::ActivatedCheckpoint(), &checkpoint("CheckpointA"));
}

TEST_F(PlayerTest, ALostGameRespawnsThePlayerAtTheActiveCheckpointWithFullHealth) {
    startLevel();
    GameManager::Instance()->respawnAtCheckpointOnPlayerDeath = true;
    GameManager::StartGame();
    engine::SceneObject& playerObject = object("Player");
    auto* life = playerObject.getComponent<EC::LifeComponent>();
    // Moves the player well away from both respawn places, so the position checks cannot pass by
    // standing still.
    playerObject.transform().setPosition({20.0f, -30.0f, 0.0f});
    life->TakeDamage(100.0f);
    ASSERT_FALSE(life->IsAlive());
    // The checkpoint has to be active before EndGame(false), which decides there between a respawn
    // and the end of the game.
    checkpoint("CheckpointA").ActivateCheckpoint();

    GameManager::EndGame(false);

    EXPECT_FALSE(GameManager::gameEnded());
    EXPECT_TRUE(life->IsAlive());
    EXPECT_EQ(life->Health(), 100.0f);
    const engine::Transform& spawn = object("Spawn").transform();
    EXPECT_EQ(playerObject.transform().position(), glm::vec3(1.0f, 1.0f, 5.0f));
    // For unit quaternions, a dot product of 1 means the same rotation; the tolerance allows for
    // float rounding.
    EXPECT_NEAR(glm::dot(playerObject.transform().rotation(), spawn.rotation()), 1.0f, 1e-5f);
    EXPECT_EQ(playerObject.transform().localScale(), glm::vec3(2.0f));
    EXPECT_FALSE(GameManager::Level()->UI()->CanvasObject(UI::GameCanvas::GameOver)->activeSelf());

    // A checkpoint without a respawn pose brings the player back at its own place.
    life->TakeDamage(100.0f);
    // The respawn left the game running, so a second loss can follow without another StartGame().
    checkpoint("CheckpointB").ActivateCheckpoint();
    GameManager::EndGame(false);
    EXPECT_TRUE(life->IsAlive());
    EXPECT_EQ(playerObject.transform().position(), glm::vec3(-4.0f, 0.0f, 0.0f));

    // With no active checkpoint the loss ends the game.
    checkpoint("CheckpointB").DeactivateCheckpoint();
    LogCapture log;
    GameManager::EndGame(false);
    EXPECT_TRUE(GameManager::gameEnded());
    EXPECT_TRUE(log.contains(LogLevel::Information, "Game Ended. Was Level Completed: False"));
}

TEST_F(PlayerTest, WithoutTheRespawnOptionALostGameEndsDespiteAnActiveCheckpoint) {
    startLevel();
    GameManager::StartGame();
    checkpoint("CheckpointA").ActivateCheckpoint();
    object("Player").transform().setPosition({20.0f, 0.0f, 0.0f});
    // Same loss as in the respawn test, but with the option left as the level has it: the player
    // stays where it was and the game over canvas appears.
    GameManager::EndGame(false);
    EXPECT_TRUE(GameManager::gameEnded());
    EXPECT_EQ(object("Player").transform().position(), glm::vec3(20.0f, 0.0f, 0.0f));
    EXPECT_TRUE(GameManager::Level()->UI()->CanvasObject(UI::GameCanvas::GameOver)->activeSelf());
}

// ---- Bonus sections ---------------------------------------------------------------------------

BonusSectionInformation section(BonusSectionType type, BonusSectionPlacement placement, int32_t duration = 3) {
    // Builds one section entry. The duration matters for AfterCertainNumberOfLevels;
    // EndOfEveryLevel qualifies whatever the level, so those callers leave it at 3.
    BonusSectionInformation info;
    info.typeOfBonusSection = type;
    info.placementOfBonusSection = placement;
    info.durationBetweenLevels = duration;
    return info;
}

// The remainder is duration % level, not level % duration: with duration 3, level 1 and level 3
// give 0 and qualify, level 2 gives 1, and level 6 gives 3. Qualifies() is static, so no world or
// fixture is needed.
TEST(BonusSectionRule, ASectionQualifiesWhenTheDurationModuloTheLevelIsZero) {
    using P = BonusSectionPlacement;
    // Includes the operands for which % is undefined in C++. Level 0 must give an answer without
    // dividing: false for duration 3, true for duration 0. INT_MIN with level -1 must count as a
    // remainder of 0.
    struct Case {
        P placement;
        int32_t duration;
        int level;
        bool qualifies;
    } cases[] = {
        {P::AfterCertainNumberOfLevels, 3, 1, true},  {P::AfterCertainNumberOfLevels, 3, 2, false},
        {P::AfterCertainNumberOfLevels, 3, 3, true},  {P::AfterCertainNumberOfLevels, 3, 6, false},
        {P::AfterCertainNumberOfLevels, 3, 0, false}, {P::AfterCertainNumberOfLevels, 0, 0, true},
        {P::AfterCertainNumberOfLevels, 3, -3, true}, {P::AfterCertainNumberOfLevels, INT_MIN, -1, true},
        {P::EndOfEveryLevel, 3, 2, true},             {P::EndOfEveryLevel, 3, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BonusSection::Qualifies(section(BonusSectionType::SeparateChallenge, c.placement, c.duration), c.level),
                  c.qualifies)
            << "duration " << c.duration << ", level " << c.level;
    }
}

TEST_F(PlayerTest, SequentialOrderRunsEveryQualifyingSectionAfterItsWarning) {
    startLevel();
    auto* bonus = object("Bonus").getComponent<BonusSection>();
    using T = BonusSectionType;
    using P = BonusSectionPlacement;
    // At level 3 the entries with duration 3 qualify and the one with duration 5 does not (5 % 3 =
    // 2). That leaves two boards, one treasure request and one separate challenge, which creates
    // no board.
    bonus->informationOnBonusSections = {
        section(T::RewardMultiplierBoard, P::EndOfEveryLevel),
        section(T::ThreeKeysAndAChest, P::AfterCertainNumberOfLevels, 3),
        section(T::RewardMultiplierBoard, P::AfterCertainNumberOfLevels, 5),  // not at level 3 or 2
        section(T::SeparateChallenge, P::EndOfEveryLevel),
        section(T::RewardMultiplierBoard, P::AfterCertainNumberOfLevels, 3),
    };
    bonus->turnOffSequentialWarning = false;
    UI::UIManager* ui = GameManager::Level()->UI();

    LogCapture log;
    bonus->CheckSections(3);
    // Compares the full list of warnings, so a repeated warning, one per section for example,
    // would fail too.
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{"You have chosen Sequential Order for the Bonus Sections. ALL SECTIONS that "
                                       "satisfy the relevant conditions will be EXECUTED in this case!!!"});
    EXPECT_EQ(boards(), 2);
    EXPECT_TRUE(ui->NeedTreasureCanvasAtEndOfLevel());
    engine::SceneObject& board = object("MultiplierBoard");
    // The board takes its place and rotation from the BoardSpot object in the level.
    EXPECT_EQ(board.transform().position(), glm::vec3(0.0f, 0.0f, 9.0f));
    EXPECT_NEAR(glm::dot(board.transform().rotation(), object("BoardSpot").transform().rotation()), 1.0f, 1e-5f);

    // Silenced, and at level 2 only the section of every level qualifies.
    bonus->turnOffSequentialWarning = true;
    // The first run left this flag set; without the reset the last check could not tell whether
    // the second run had set it again.
    ui->SetNeedTreasureCanvasAtEndOfLevel(false);
    log.clear();
    bonus->CheckSections(2);
    EXPECT_TRUE(log.lines().empty());
    // The two earlier boards are still in the world, so one more makes three. Both 3 % 2 and 5 % 2
    // are 1, which rules out the other boards and the treasure.
    EXPECT_EQ(boards(), 3);
    EXPECT_FALSE(ui->NeedTreasureCanvasAtEndOfLevel());
}

TEST_F(PlayerTest, RandomOrderRunsOneQualifyingSectionAndNothingWhenNoneQualifies) {
    startLevel();
    auto* bonus = object("Bonus").getComponent<BonusSection>();
    bonus->orderOfApperanceOfBonusSections = BonusSectionOrder::Random;
    using T = BonusSectionType;
    using P = BonusSectionPlacement;
    // The durations are chosen per level: at level 4 the remainders are 1, 0 and 3, at level 3
    // they are 2, 1 and 1, and at level 1 all are 0.
    bonus->informationOnBonusSections = {
        section(T::ThreeKeysAndAChest, P::AfterCertainNumberOfLevels, 5),
        section(T::RewardMultiplierBoard, P::AfterCertainNumberOfLevels, 4),
        section(T::ThreeKeysAndAChest, P::AfterCertainNumberOfLevels, 7),
    };
    UI::UIManager* ui = GameManager::Level()->UI();

    // At level 4 only the board qualifies: every draw runs it, and only it.
    LogCapture log;
    // Twenty draws with a single candidate must give exactly twenty boards; a draw that landed on
    // a non-qualifying entry and ran nothing would lower the count.
    for (int i = 0; i < 20; ++i) bonus->CheckSections(4);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(boards(), 20);
    EXPECT_FALSE(ui->NeedTreasureCanvasAtEndOfLevel());

    // At level 3 none qualifies: reported, nothing runs (and the draw ends).
    bonus->CheckSections(3);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              std::vector<std::string>{"No bonus section qualifies for level 3; none is run. In BonusSection Bonus."});
    EXPECT_EQ(boards(), 20);

    // At level 1 all three qualify: over many draws each kind is picked.
    bonus->informationOnBonusSections[2].typeOfBonusSection = T::SeparateChallenge;
    int treasures = 0;
    for (int i = 0; i < 60; ++i) {
        // The flag stays set once raised, so it is cleared before each draw to count that draw
        // alone.
        ui->SetNeedTreasureCanvasAtEndOfLevel(false);
        bonus->CheckSections(1);
        treasures += ui->NeedTreasureCanvasAtEndOfLevel() ? 1 : 0;
    }
    EXPECT_GT(treasures, 0);
    EXPECT_GT(boards(), 20);
    // Each draw yields at most one treasure or one board, so a sum below 60 means some draws did
    // neither. With even odds, 60 draws miss a given kind with a chance of (2/3)^60, about 3 in
    // 100 billion.
    EXPECT_LT(treasures + boards() - 20, 60);  // the third (no behaviour) was drawn too
}

TEST_F(PlayerTest, ABoardWithoutItsTemplateOrPlaceIsReported) {
    startLevel();
    auto* bonus = object("Bonus").getComponent<BonusSection>();
    // Empties the reference to the board's place. RunSection() is then called directly, so neither
    // the level rule nor the order setting plays a part.
    bonus->rewardMultiplierBoardTransform.reset();
    LogCapture log;
    bonus->RunSection(section(BonusSectionType::RewardMultiplierBoard, BonusSectionPlacement::EndOfEveryLevel));
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"Cannot create the reward multiplier board: 'rewardMultiplierBoardTransform' is "
                                       "not set. In BonusSection Bonus."});
    // The error replaces the board: none may be created at some default position.
    EXPECT_EQ(boards(), 0);
}

}  // namespace

// Effectors written in scene files as designers arrange them: an Effector with its property
// components beside it on one object, run by a ball passing through its trigger volume, and
// the load errors that name the file, object and field of bad property data.

#include "EffectorFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/ContentPaths.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "GameFramework/Effectors/Multiplier.h"

namespace effectors_test {

namespace fs = std::filesystem;

// Writes scene files into a content root of its own and loads them through the world's scene
// manager, so the tests cover parsing, object creation and physics contacts together. The process
// id in the folder name keeps test processes running at the same time apart.
struct EffectorScenes : EffectorWorld {
    fs::path root = fs::temp_directory_path() / ("hat-effector-scenes-" + std::to_string(::getpid()));
    std::string previousRoot;

    // The base setup comes first, because loading a scene needs the registered types and the
    // physics and tween systems. The content root is global to the process, so the former value is
    // kept for TearDown.
    void SetUp() override {
        EffectorWorld::SetUp();
        fs::create_directories(root / "scenes");
        previousRoot = contentRoot();
        setContentRoot(root.string());
    }
    void TearDown() override {
        // The root is put back before the folder goes, so it never points at a deleted directory.
        setContentRoot(previousRoot);
        fs::remove_all(root);
    }

    /// Loads a scene holding a target fighter, a kinematic ball tagged "Player" above a trigger
    /// volume, and the trap: an Effector listening to `phases` with `properties` beside it.
    bool LoadTrap(const std::string& phases, const std::string& properties, const std::string& file = "scenes/trap.json") {
        // The stream is a temporary: it is closed at the end of this statement, which puts the
        // whole text on disk before the load below reads it.
        std::ofstream(root / file) << R"({"objects": [
            {"name": "Target", "position": [4, 0, 0], "components": [
                {"type": "LifeComponent", "health": 50},
                {"type": "MovementComponent", "movementModeArchetypes": [{"type": "DirectionalMovementMode", "movementSpeed": 4}]},
                {"type": "Entity"}]},
            {"name": "Ball", "tag": "Player", "position": [0, 3, 0], "components": [
                {"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody", "isKinematic": true}]},
            {"name": "Trap", "components": [
                {"type": "BoxCollider", "size": [2, 1, 2], "isTrigger": true},
                {"type": "Effector", "collidingTag": "Player", "targetName": "Target", "triggerTypes": )"
                                   << phases << R"(}, )" << properties << R"(]}]})";
        // The list holds this one file, so it is always scene 0. A refused scene returns false
        // before any frame has run.
        world.scenes().setBuildList({file});
        if (!world.scenes().loadSceneNow(0)) return false;
        world.tick(kFrame);  // entities initialise
        return true;
    }
    // The object must exist, since the result of the search is dereferenced. Look it up again
    // after each load instead of keeping the reference, because a load brings new objects.
    SceneObject& Named(const char* name) { return *world.findByName(name); }
    /// The ball to `y` by the end of the next physics step (one per frame).
    void BallTo(float y, int frames) {
        // The box is 1 high and reaches 0.5 above its centre. A ball of radius 0.25 at height 3 is
        // therefore well clear of it, and at height 0 it is inside. The target position is given
        // again in each frame, so the ball arrives in the first one and rests there for the
        // others.
        auto* body = Named("Ball").getComponent<Rigidbody>();
        for (int i = 0; i < frames; ++i) {
            body->movePosition({0, y, 0});
            world.tick(kFrame);
        }
    }
    /// Contacts the trap's properties have accepted so far.
    int Accepted() const { return accepted; }
    // Listeners hang on the components of the scene now loaded, so call this after each LoadTrap.
    // It does not reset the count, and with several properties each accepted contact counts once
    // per property.
    void CountAccepted() {
        for (const auto& p : Named("Trap").getComponent<Effector>()->EffectorComponents())
            p->onEffectorCollided.addListener([this] { ++accepted; });
    }
    int accepted = 0;
};

// Each case loads the trap with one property and compares the measured value with the number of
// contacts accepted: before the ball arrives, while it is inside and after it has left.
TEST_F(EffectorScenes, PropertiesBesideTheEffectorActOnTheTargetInTheirContactPhase) {
    using Measure = std::function<float(EffectorScenes&)>;
    // The measures take the fixture and search for the target at each call, because every case
    // replaces the scene. They all return a float, so one table can hold health, scale, speed and
    // a yes/no state.
    const Measure health = [](EffectorScenes& s) { return s.Life(s.Named("Target")).Health(); };
    const Measure scale = [](EffectorScenes& s) { return s.Named("Target").transform().localScale().x; };
    const Measure speed = [](EffectorScenes& s) { return s.Movement(s.Named("Target")).GetSpeed(); };
    const Measure vulnerable = [](EffectorScenes& s) { return s.Life(s.Named("Target")).CanTakeDamage() ? 1.0f : 0.0f; };
    struct Case {
        const char* phase;
        const char* property;
        Measure measure;
        float before;
        std::function<float(int accepted)> after;  ///< the value once `accepted` contacts were taken
    };
    // Settings left out of the data fall back to defaults, which the expected values show: 10
    // health per contact, 0.5 added to the scale, a factor of 1.5 on speed. One accepted entry
    // gives 50 - 10 = 40 health, and five stays give a scale of 1 + 0.5 * 5 = 3.5. Speed and
    // vulnerability are written as before and after values, since their phases occur once.
    const Case cases[] = {
        {"Enter", R"({"type": "HealthModifier", "effectorType": "NegativeEffect"})", health, 50, [](int n) { return 50.0f - 10.0f * n; }},
        {"Exit", R"({"type": "HealthModifier", "effectorType": "NegativeEffect", "modificationAmount": 5})", health, 50,
         [](int n) { return 50.0f - 5.0f * n; }},
        {"Stay", R"({"type": "SizeModifier"})", scale, 1, [](int n) { return 1.0f + 0.5f * n; }},
        {"Enter", R"({"type": "SpeedModifier", "isAdder": false})", speed, 4, [](int n) { return n ? 6.0f : 4.0f; }},
        {"Exit", R"({"type": "InvincibilityAffector"})", vulnerable, 1, [](int n) { return n ? 0.0f : 1.0f; }},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.phase) + " " + c.property;
        ASSERT_TRUE(LoadTrap(std::string("[\"") + c.phase + "\"]", c.property)) << what << ::testing::PrintToString(log.texts(LogLevel::Error));
        // The counter outlives the scene, so it starts from zero again for each case.
        accepted = 0;
        CountAccepted();
        // Checking the starting value also shows that nothing of the previous case has carried
        // over to the new target.
        EXPECT_FLOAT_EQ(c.measure(*this), c.before) << what;
        BallTo(0.0f, 6);  // in, and staying
        const int inside = Accepted();
        // The expectation is computed from the contacts really counted, so the test does not
        // depend on the exact frame in which staying begins.
        EXPECT_FLOAT_EQ(c.measure(*this), c.after(inside)) << what << " inside";
        BallTo(3.0f, 2);  // out
        const int total = Accepted();
        EXPECT_FLOAT_EQ(c.measure(*this), c.after(total)) << what << " after leaving";
        if (std::string(c.phase) == "Stay") {
            // Six frames were run. The bound of four leaves room for the frame of arrival, while a
            // property that stopped after two stays would still fail.
            EXPECT_GE(inside, 4) << "every physics step inside counts";
            // Leaving must not count as another stay.
            EXPECT_EQ(total, inside);
        } else {
            // An exit property must not have reacted yet while the ball is inside; its one contact
            // comes on leaving.
            EXPECT_EQ(inside, std::string(c.phase) == "Enter" ? 1 : 0) << what;
            EXPECT_EQ(total, 1) << what;
        }
        EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << what << ::testing::PrintToString(log.texts(LogLevel::Error));
    }
}

TEST_F(EffectorScenes, PropertiesActInTheOrderOfTheirComponents) {
    const std::string adder = R"({"type": "SizeModifier"})";
    const std::string multiplier = R"({"type": "SizeModifier", "isAdder": false})";
    struct Case {
        std::string properties;
        float scale;
    };
    // The two orders give different results: (1 + 0.5) * 1.5 = 2.25 with the adder first, 1 * 1.5
    // + 0.5 = 2 with the multiplier first. A wrong order therefore shows in the scale.
    const Case cases[] = {
        {adder + ", " + multiplier, (1.0f + 0.5f) * 1.5f},
        {multiplier + ", " + adder, 1.0f * 1.5f + 0.5f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadTrap(R"(["Enter"])", c.properties)) << c.properties;
        BallTo(0.0f, 2);
        EXPECT_FLOAT_EQ(Named("Target").transform().localScale().x, c.scale) << c.properties;
    }
}

TEST_F(EffectorScenes, BadPropertyDataIsRefusedNamingTheFileObjectAndField) {
    struct Case {
        const char* properties;
        const char* error;
    };
    // The expected messages give the file, then the object's path, the component type and the
    // field. The first case has a value of the wrong type, the second a word outside the
    // enumeration, for which the accepted names are listed.
    const Case cases[] = {
        {R"({"type": "HealthModifier", "modificationAmount": "lots"})",
         "scenes/trap.json: /Trap:HealthModifier.modificationAmount: expected a number, found string"},
        {R"({"type": "Multiplier", "effectorType": "Sideways"})",
         "scenes/trap.json: /Trap:Multiplier.effectorType: \"Sideways\" is not a EffectorType (one of: PositiveEffect, NegativeEffect)"},
    };
    for (const Case& c : cases) {
        // Without clearing, a message from an earlier case could still be in the log.
        log.clear();
        EXPECT_FALSE(LoadTrap(R"(["Enter"])", c.properties)) << c.properties;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error)) << ::testing::PrintToString(log.texts(LogLevel::Error));
    }
}

TEST_F(EffectorScenes, PropertySettingsLeftInTheEffectorsListAreRefusedWithTheFix) {
    // The list entry carries modificationAmount besides its type, and that extra setting is what
    // gets the scene refused.
    std::ofstream(root / "scenes/old.json") << R"({"objects": [{"name": "Trap", "components": [
        {"type": "Effector", "collidingTag": "Player", "targetName": "Target",
         "effectorProperties": [{"type": "HealthModifier", "modificationAmount": 7}]}]}]})";
    world.scenes().setBuildList({"scenes/old.json"});
    EXPECT_FALSE(world.scenes().loadSceneNow(0));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "scenes/old.json: /Trap:Effector.effectorProperties[0]: a property's settings belong on a HealthModifier "
                             "component beside the Effector; this list only names property types"))
        << ::testing::PrintToString(log.texts(LogLevel::Error));
    // The refused scene leaves no object behind, not even the one whose data was at fault.
    EXPECT_EQ(world.findByName("Trap"), nullptr);
}

// The yard the headless game runs (data/): a ball falls under gravity through a trap that hurts
// and grows its target, and a cloner that multiplies a crowd with copies of itself.
TEST(EffectorYard, TheBallThroughTheYardHurtsAndGrowsTheTargetThenItShrinksBackAndTheCrowdIsCloned) {
    // This test does not use the fixture, so it registers the types, adds the systems and sets the
    // content root itself.
    RegisterAllTypes(TypeRegistry::instance());
    LogCapture log;
    const std::string previousRoot = contentRoot();
    setContentRoot(std::string(HAT_TEST_DATA_DIR) + "/data");
    {
        // The inner scope destroys the world while the content root still points at the data it
        // was loaded from.
        World world;
        world.getOrAddSystem<PhysicsSystem>();
        world.getOrAddSystem<TweenSystem>();
        ASSERT_TRUE(world.scenes().loadBuildList());
        const int yard = world.scenes().buildIndexOf("effector_yard");
        // The index is checked before use, so a scene absent from the build list stops the test
        // here.
        ASSERT_GE(yard, 0);
        ASSERT_TRUE(world.scenes().loadSceneNow(yard));
        for (int i = 0; i < 100; ++i) world.tick(0.02f);  // 2 s: the ball is far below

        SceneObject& target = *world.findByName("Target");
        EXPECT_FLOAT_EQ(target.getComponent<GameFramework::EC::LifeComponent>()->Health(), 100.0f - 2 * 25.0f) << "on entry and on exit";
        EXPECT_FLOAT_EQ(target.transform().localScale().x, 1.0f) << "each growth reverted after its countdown";
        SceneObject& crowd = *world.findByName("Crowd");
        // The original member stays at index 0 and the three clones follow it, so the loop starts
        // at 1.
        ASSERT_EQ(crowd.transform().childCount(), 1 + 3);
        for (int i = 1; i < 4; ++i) {
            SceneObject& clone = crowd.transform().child(i)->sceneObject();
            EXPECT_EQ(clone.name(), "Crowd");
            // A clone holds just the one member. If copies were taken from a crowd already
            // containing clones, the later ones would have more children.
            ASSERT_EQ(clone.transform().childCount(), 1);
            EXPECT_EQ(clone.transform().child(0)->sceneObject().name(), "Member");
        }
        // The order matters as much as the lines: the second growth starts before the first is
        // reverted, so both countdowns run at once and two reverts close the list.
        const std::vector<std::string> expected = {"Trap: the ball touched it", "Target is hurt", "Cloner: Crowd multiplied",
                                                   "Trap: Target grown", "Trap: the ball touched it", "Target is hurt",
                                                   "Trap: Target grown", "Trap: Target back to its size", "Trap: Target back to its size"};
        std::vector<std::string> hooks;
        // Other information lines are dropped, but repeats of the expected ones are kept, so an
        // extra or misplaced reaction breaks the comparison.
        for (const std::string& line : log.texts(LogLevel::Information))
            if (std::find(expected.begin(), expected.end(), line) != expected.end()) hooks.push_back(line);
        EXPECT_EQ(hooks, expected);
    }
    setContentRoot(previousRoot);
}

}  // namespace effectors_test

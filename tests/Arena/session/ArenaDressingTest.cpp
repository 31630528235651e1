// What dresses the arena besides the fighters: throwables put back after they were moved, the
// practice hat that never runs out, and the cheering crowd.

#include <set>

#include "SessionFixture.h"

#include "Arena/Spectator.h"
#include "Arena/ThrowableSpawner.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "Arena/TutorialHatReplenisher.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Props/PropComponent.h"

namespace sessiontest {
namespace {

constexpr const char* kPracticeHat = R"({"name": "PracticeHat", "components": [
    {"type": "PropPickup", "propPickupType": "PickupImmediate", "prop": "Hammer"}],
    "children": [{"name": "Hammer", "components": [{"type": "Hat", "hatType": "HammerHat"}]}]})";

class Throwables : public SessionWorld {
protected:
    /// A throwable spawner with two locations, created once the session stands.
    ThrowableSpawner& MakeSpawner() {
        engine::SceneObject& o = world->createObject("Throwables");
        // The object stays inactive until the prefab and both locations are set, so that the
        // spawner wakes up fully configured. The other helpers here build their objects the same
        // way.
        o.setActive(false);
        auto* s = o.addComponent<ThrowableSpawner>();
        s->throwablePrefab = engine::Template::fromText(R"({"name": "Crate", "components": [{"type": "Throwable"}]})", "crate");
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject& location = world->createObject("Spot" + std::to_string(i));
            // Slot 0 lies at (0, 0.5, 5) and slot 1 at (3, 0.5, 5).
            location.transform().setPosition({float(i) * 3.0f, 0.5f, 5.0f});
            s->throwableSpawnLocations.emplace_back(&location);
        }
        o.setActive(true);
        Frame();
        return *s;
    }
    // Gives null when the slot's throwable has been destroyed. The slot itself must exist, as `at`
    // throws otherwise.
    static engine::SceneObject* At(const ThrowableSpawner& s, size_t slot) { return s.throwables.at(slot).second.throwable.get(); }
};

TEST_F(Throwables, AMovedThrowableIsReplacedSixToElevenTicksLaterAndLeftWhereItLies) {
    MakeArenaForLevel(11);  // the telekinesis hat
    CreateSession();
    ThrowableSpawner& s = MakeSpawner();
    ASSERT_TRUE(s.throwablesPossible);
    ASSERT_EQ(s.throwables.size(), 2u);
    engine::SceneObject* moved = At(s, 0);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->transform().position(), glm::vec3(0.0f, 0.5f, 5.0f));
    engine::SceneObject* still = At(s, 1);

    moved->transform().setPosition({1.0f, 0.5f, 1.0f});
    int ticks = 0;
    // The ticks are called by hand with no frames between them, so the count is exact and includes
    // the tick that made the replacement. The limit of 20 ends the loop if none ever comes.
    while (At(s, 0) == moved && ticks < 20) {
        s.Tick();
        ++ticks;
    }
    EXPECT_GE(ticks, 6);
    EXPECT_LE(ticks, 11);
    EXPECT_EQ(At(s, 0)->transform().position(), glm::vec3(0.0f, 0.5f, 5.0f));
    EXPECT_EQ(moved->transform().position(), glm::vec3(1.0f, 0.5f, 1.0f)) << "the moved one stays";
    EXPECT_EQ(At(s, 1), still) << "an unmoved throwable is left alone";
}

TEST_F(Throwables, AtMostOneThrowableReappearsPerTickAndTheFrameClockRunsTheTicks) {
    MakeArenaForLevel(11);
    CreateSession();
    ThrowableSpawner& s = MakeSpawner();
    world->destroy(At(s, 0));
    world->destroy(At(s, 1));
    // Lets the destruction go through, so that both slots are empty before the tick.
    Frame();
    // Both slots are made due at once. Without this their separate countdowns could spread the
    // replacements over several ticks, and the limit of one per tick would not show.
    for (auto& [position, slot] : s.throwables) slot.countdown = 0.0f;
    s.Tick();
    EXPECT_NE(At(s, 0), nullptr);
    EXPECT_EQ(At(s, 1), nullptr) << "the tick ends with the first replacement";
    // Starts the second anew: after 0.9 s no tick has come, and after 1.1 s one has, which fills
    // slot 1.
    s.timer = 0.0f;
    RunFor(0.9f, 0.1f);
    EXPECT_EQ(At(s, 1), nullptr);
    RunFor(0.2f, 0.1f);
    EXPECT_NE(At(s, 1), nullptr) << "one tick a second";
}

TEST_F(Throwables, LevelsWithoutTheTelekinesisHatHaveNone) {
    MakeArenaForLevel(4);
    CreateSession();
    ThrowableSpawner& s = MakeSpawner();
    EXPECT_FALSE(s.throwablesPossible);
    EXPECT_TRUE(s.throwables.empty());
    // Two seconds cover at least one tick of the frame clock, so a spawner that was only slow to
    // start would show a crate by now.
    RunFor(2.0f);
    EXPECT_EQ(world->findByName("Crate"), nullptr);
}

class PracticeHat : public SessionWorld {};

TEST_F(PracticeHat, ATakenPracticeHatComesBackAtItsPlaceAfterOneAndAHalfSeconds) {
    MakeArena(0, 1);
    auto practice = engine::Template::fromText(kPracticeHat, "practice hat");
    const glm::vec3 spot(3.0f, 0.0f, 2.0f);
    const glm::quat turn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    // The test places this first pickup itself. Its position and its 45 degree turn are what each
    // replacement must reproduce.
    engine::SceneObject* first = world->instantiate(*practice, spot, turn);
    engine::SceneObject& o = world->createObject("Replenisher");
    o.setActive(false);
    auto* replenisher = o.addComponent<TutorialHatReplenisher>();
    replenisher->tutorialHatPickupPrefab = practice;
    replenisher->currentHatPickup = first->getComponent<PropPickup>();
    o.setActive(true);
    Fighter opponent = MakeFighter("HatEnemy 0", 1, {1, 0, 0});

    // The second taker picks up the hat that the replenisher created in the first pass, so a
    // replacement has to be watched just like the original.
    Fighter* takers[] = {&player, &opponent};
    for (Fighter* taker : takers) {
        PropPickup* lying = replenisher->currentHatPickup.get();
        ASSERT_NE(lying, nullptr);
        lying->onTriggerEnter(*taker->collider);
        ASSERT_NE(taker->props->GetProp(), nullptr);
        // 1.4 s and then 1.6 s in total enclose the delay of 1.5 s.
        RunFor(1.4f);
        EXPECT_EQ(world->findObjectsOfType<PropPickup>().size(), 0u) << "not before 1.5 s";
        RunFor(0.2f);
        const std::vector<PropPickup*> back = world->findObjectsOfType<PropPickup>();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(replenisher->currentHatPickup.get(), back[0]);
        EXPECT_NEAR(glm::distance(back[0]->transform().position(), spot), 0.0f, 1e-5f);
        // A quaternion and its negative describe the same rotation, so the dot product may be 1 or
        // -1.
        EXPECT_NEAR(std::abs(glm::dot(back[0]->transform().rotation(), turn)), 1.0f, 1e-5f);
        EXPECT_NE(back[0]->GetProp(), nullptr);
    }
}

class Crowd : public SessionWorld {
protected:
    /// A spectator whose animator knows "CheerIdx" and "Cheer" (no clips, nothing advances it).
    Spectator& MakeSpectator() {
        auto controller = std::make_shared<engine::anim::AnimatorController>();
        controller->name = "crowd";
        controller->parameters = {{"CheerIdx", engine::anim::ParameterType::Integer},
                                  {"Cheer", engine::anim::ParameterType::Trigger}};
        engine::anim::AnimatorLayer layer;
        layer.name = "Base";
        layer.states.push_back(engine::anim::AnimatorStateDefinition{"Watching"});
        controller->layers.push_back(std::move(layer));
        engine::SceneObject& o = world->createObject("Spectator");
        o.setActive(false);
        o.addComponent<engine::anim::Animator>()->setController(controller);
        auto* spectator = o.addComponent<Spectator>();  // finds the animator on its object
        o.setActive(true);
        return *spectator;
    }
    // Outside the cheer indices 0 to 5. The test writes it back after each cheer it sees, so that
    // the same index drawn twice in a row still counts as two cheers.
    static constexpr int kNoCheer = -1;
};

TEST_F(Crowd, SpectatorsCheerOnCreationThenEveryHalfToTwoAndAHalfSecondsOnceTheGameHasStarted) {
    std::set<int> opening;
    // The opening cheer is 2 or 3. Twenty spectators make it very unlikely that one of the two is
    // never drawn: about two in a million if both are equally likely.
    for (int i = 0; i < 20; ++i) opening.insert(MakeSpectator().animator->getInteger("CheerIdx"));
    EXPECT_EQ(opening, (std::set<int>{2, 3}));

    Spectator& s = MakeSpectator();
    engine::anim::Animator& animator = *s.animator;
    animator.setInteger("CheerIdx", kNoCheer);
    RunFor(3.0f);
    EXPECT_EQ(animator.getInteger("CheerIdx"), kNoCheer) << "no cheering before the start";

    s.GameStart();
    const double started = world->time().time;
    std::vector<double> cheerTimes;
    std::set<int> cheers;
    const float dt = 0.01f;
    // 6000 frames of 0.01 s are 60 s. With gaps of at most about 2.5 s that gives at least 23
    // cheers, hence the demand for more than 20.
    for (int frame = 0; frame < 6000; ++frame) {
        Frame(dt);
        const int idx = animator.getInteger("CheerIdx");
        if (idx == kNoCheer) continue;
        cheers.insert(idx);
        cheerTimes.push_back(world->time().time);
        animator.setInteger("CheerIdx", kNoCheer);
    }
    ASSERT_GT(cheerTimes.size(), 20u);
    EXPECT_NEAR(cheerTimes.front(), started + dt, 1e-4) << "the first cheer comes on the first frame";
    for (size_t i = 1; i < cheerTimes.size(); ++i) {
        const double gap = cheerTimes[i] - cheerTimes[i - 1];
        EXPECT_GE(gap, 0.5 - 1e-3);
        // A cheer that falls due between two frames waits for the next one, so the upper bound
        // allows one more frame. The 1e-3 covers rounding.
        EXPECT_LE(gap, 2.5 + dt + 1e-3);
    }
    EXPECT_EQ(cheers, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace sessiontest

/*
 * Checks when a point of interest acts on a contact and which callbacks it then raises. Poi builds
 * a trigger box with one info whose listeners, like the point's own, append a word to the shared
 * list fired, so that list gives both what ran and in what order. Most tests call the handlers
 * directly; the last moves a body through the box and lets physics deliver the contacts. Tests
 * clear fired after building a point and before the call they measure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Core/GameState.h"
#include "GameFramework/POI/PointOfInterest.h"
#include "GameTypes.h"

using namespace engine;
using namespace GameFramework::POI;

namespace {

struct POIWorld : ::testing::Test {
    void SetUp() override {
        RegisterAllTypes(TypeRegistry::instance());
        world.getOrAddSystem<PhysicsSystem>();
    }

    /// A point of interest with one info calling back into `fired`.
    PointOfInterest& Poi(POIInfo info) {
        SceneObject& o = world.createObject("POI");
        // Inactive while the collider, the info and the listeners are put together, so that
        // activation sees the finished point.
        o.setActive(false);
        auto* box = o.addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = glm::vec3(2.0f);
        auto* poi = o.addComponent<PointOfInterest>();
        info.eventToCall.addListener([this] { fired.push_back("event"); });
        info.OnPOITrigger.addListener([this] { fired.push_back("OnPOITrigger"); });
        poi->pointOfInterestInfos.push_back(std::move(info));
        // This listener hangs on the point itself, not on an info, so it can fire even when no
        // info matches.
        poi->onPOIActivated.add([this] { fired.push_back("activated"); });
        o.setActive(true);
        return *poi;
    }

    World world;
    LogCapture log;
    std::vector<std::string> fired;
};

}  // namespace

TEST_F(POIWorld, OnlyMatchingTargetsAndListedContactsAct) {
    SceneObject& player = world.createObject("Player");
    player.setTag("Player");
    SceneObject& stranger = world.createObject("Stranger");

    struct Case {
        const char* what;
        std::string matchTag;
        bool matchPlayerObject;
        std::vector<TriggerType> types;
        SceneObject* target;
        TriggerType contact;
        bool acts;
    };
    // An info with neither tag nor object matches nobody. An empty type list accepts Enter and
    // refuses Exit, while a filled list accepts what it names, as with Stay in the last case.
    const std::vector<Case> cases = {
        {"no tag, no object", "", false, {}, &player, TriggerType::Enter, false},
        {"tag", "Player", false, {}, &player, TriggerType::Enter, true},
        {"tag, other object", "Player", false, {}, &stranger, TriggerType::Enter, false},
        {"object", "", true, {}, &player, TriggerType::Enter, true},
        {"empty types mean Enter only", "Player", false, {}, &player, TriggerType::Exit, false},
        {"listed Stay", "Player", false, {TriggerType::Exit, TriggerType::Stay}, &player, TriggerType::Stay, true},
    };
    for (const Case& c : cases) {
        POIInfo info;
        info.matchTag = c.matchTag;
        if (c.matchPlayerObject) info.matchObject = &player;
        info.triggerTypes = c.types;
        PointOfInterest& poi = Poi(std::move(info));
        fired.clear();
        poi.HandlePOI(c.target, c.contact);
        // The point announces its activation for a refused contact too; only the two info
        // callbacks depend on the match.
        const std::vector<std::string> expected =
            c.acts ? std::vector<std::string>{"activated", "event", "OnPOITrigger"} : std::vector<std::string>{"activated"};
        EXPECT_EQ(fired, expected) << c.what;
    }
}

TEST_F(POIWorld, ActionsThatFindNothingToDoSkipOnPOITrigger) {
    SceneObject& player = world.createObject("Player");
    player.setTag("Player");
    struct Case {
        POIAction action;
        bool customAnim;
        bool triggerAnim;
        bool triggered;
    };
    // ResumeGame has to come after PauseGame: it then has a pause to lift, and the static pause
    // state is left off for later tests. The player carries nothing but a tag, so the animation,
    // move and input actions find nothing to work on.
    for (const Case& c : {Case{POIAction::PlayAnimation, true, false, false}, Case{POIAction::EndMove, false, false, false},
                          Case{POIAction::SwitchInputTranslationMode, false, false, false},
                          Case{POIAction::PauseGame, false, false, true}, Case{POIAction::ResumeGame, false, false, true}}) {
        POIInfo info;
        info.matchTag = "Player";
        info.poiAction = c.action;
        info.customAnim = c.customAnim;
        info.triggerAnim = c.triggerAnim;
        PointOfInterest& poi = Poi(std::move(info));
        fired.clear();
        poi.HandlePOI(&player, TriggerType::Enter);
        // Counts just this callback, because the other entries in fired are not what the case is
        // about.
        EXPECT_EQ(std::count(fired.begin(), fired.end(), "OnPOITrigger"), c.triggered ? 1 : 0) << int(c.action);
        if (c.action == POIAction::PauseGame) {
            EXPECT_TRUE(GameFramework::GameManager::IsGamePaused());
        } else if (c.action == POIAction::ResumeGame) {
            EXPECT_FALSE(GameFramework::GameManager::IsGamePaused());
        }
    }
}

TEST_F(POIWorld, ParticleHitsRunOnlyTheCallEventInfos) {
    POIInfo info;
    PointOfInterest& poi = Poi(std::move(info));  // CallEvent, matches nobody
    POIInfo pause;
    pause.poiAction = POIAction::PauseGame;
    // Gets no listeners, so it could betray itself only by pausing the game.
    poi.pointOfInterestInfos.push_back(std::move(pause));
    fired.clear();
    poi.HandlePOIParticle();
    // The first info acts although it has no tag or object to match: a particle hit skips the
    // matching that HandlePOI does.
    EXPECT_EQ(fired, (std::vector<std::string>{"activated", "event", "OnPOITrigger"}));
    EXPECT_FALSE(GameFramework::GameManager::IsGamePaused());
}

TEST_F(POIWorld, BodyEnteringAndLeavingTheVolumeReachesTheInfosThroughTriggerContacts) {
    POIInfo info;
    info.matchTag = "Player";
    info.triggerTypes = {TriggerType::Enter, TriggerType::Exit};
    Poi(std::move(info));
    SceneObject& ball = world.createObject("Ball");
    ball.setTag("Player");
    ball.transform().setPosition({0, 0, -3});
    ball.addComponent<SphereCollider>()->radius = 0.25f;
    auto* rb = ball.addComponent<Rigidbody>();
    // Kinematic, so the body goes where movePosition sends it and gravity does not pull it off the
    // line.
    rb->isKinematic = true;

    std::vector<int> eventsAt;
    for (int step = 0; step < 60; ++step) {
        // Computed from the step number, so rounding does not build up. The z runs from -2.9 to
        // 3.0, which carries the ball of radius 0.25 right through the box of size 2 around the
        // origin.
        rb->movePosition({0, 0, -3.0f + 0.1f * float(step + 1)});
        const size_t before = std::count(fired.begin(), fired.end(), "event");
        world.tick(0.02f);
        // Notes the steps in which a new event arrived. Stay is not listed in the info, so the
        // steps spent inside the box add nothing and two entries remain.
        if (std::count(fired.begin(), fired.end(), "event") > static_cast<long>(before)) eventsAt.push_back(step);
    }
    ASSERT_EQ(eventsAt.size(), 2u) << "one enter and one exit";
    EXPECT_LT(eventsAt[0], eventsAt[1]);
}

/*
 * Checks the shipped hat templates against the code by putting each hat on a shipped fighter and
 * playing one use through. For each hat it loads the template, sets up a fight with a second
 * fighter, equips, uses and releases, then expects stamina to have gone down and the log to hold
 * no errors or warnings.
 */
#include <string>
#include <vector>

#include "Arena/Hat.h"
#include "HatFixture.h"

using namespace hatstest;

TEST_F(HatWorld, ShippedHatTemplatesLoadCleanAndSitOnTheShippedFightersHead) {
    struct Case {
        const char* path;
        HatType type;
        HatStaminaDepletionType depletion;
    };
    const std::vector<Case> cases = {
        {"templates/hats/HammerHat.json", HatType::HammerHat, HatStaminaDepletionType::DiscreetOnUse},
        {"templates/hats/FireHat.json", HatType::FireHat, HatStaminaDepletionType::ContinuousOnUse},
        {"templates/hats/AirPushHat.json", HatType::AirPushHat, HatStaminaDepletionType::DiscreenOnUnUse},
        {"templates/hats/DigHat.json", HatType::DigHat, HatStaminaDepletionType::DiscreenOnUnUse},
        {"templates/hats/JumpSmashHat.json", HatType::JumpSmashHat, HatStaminaDepletionType::DiscreenOnUnUse},
    };
    auto fighterTemplate = Template::load("templates/fighter.json");
    ASSERT_NE(fighterTemplate, nullptr);
    int n = 0;
    for (const Case& c : cases) {
        // Cleared for each hat, so that a logged problem is reported under the path that caused
        // it.
        log.clear();
        auto hatTemplate = Template::load(c.path);
        ASSERT_NE(hatTemplate, nullptr) << c.path << (log.lines().empty() ? "" : ": " + log.lines().back().text);
        // The pairs stand at x = -8, -4, 0, 4 and 8, all on the 20 m floor and clear of each
        // other.
        const glm::vec3 at(4.0f * n++ - 8.0f, 0.0f, 0.0f);
        SceneObject* fighter = world.instantiate(*fighterTemplate, at, glm::quat(1, 0, 0, 0));
        // The quaternion is given as w, x, y, z, so this is a half turn about +Y: the dummy stands
        // 1.2 m ahead and faces the fighter.
        SceneObject* dummy = world.instantiate(*fighterTemplate, at + glm::vec3(0, 0, 1.2f), glm::quat(0, 0, 1, 0));
        ASSERT_NE(dummy, nullptr);
        dummy->getComponent<FactionComponent>()->factionIdx = 1;
        SceneObject* hatObject = world.instantiate(*hatTemplate);
        ASSERT_NE(fighter, nullptr);
        ASSERT_NE(hatObject, nullptr) << c.path;
        Hat* hat = hatObject->getComponent<Hat>();
        ASSERT_NE(hat, nullptr) << c.path;
        EXPECT_EQ(hat->GetHatType(), c.type) << c.path;
        EXPECT_EQ(hat->GetHatStaminaDepletionType(), c.depletion) << c.path;
        Frames(1);
        auto* fighting = fighter->getComponent<FightingComponent1>();
        Entity* dummyEntity = dummy->getComponent<Entity>();
        fighting->PerceiveTarget(dummyEntity);
        fighting->StartFighting(dummyEntity);
        auto* props = fighter->getComponent<PropComponent>();
        props->EquipProp(hat, true);
        EXPECT_TRUE(hat->IsEquipped()) << c.path;
        EXPECT_TRUE(hat->transform().isChildOf(fighter->transform())) << c.path;
        if (!hat->handlerAnimatorOverride.empty()) {
            EXPECT_EQ(fighter->getComponent<anim::Animator>()->controllerName(), hat->handlerAnimatorOverride) << c.path;
        }
        // Run for its log output: a gauge whose MaterialChanger lacks a renderer would log an
        // error, which the check at the end catches.
        hat->ShowStaminaOnGauge();
        props->UseProp();
        // Holding for 0.1 s and then releasing suits all three depletion types in the table. The
        // 60 frames after it give the animation 1.2 s to reach its hit.
        Frames(5);
        props->UnuseProp();
        Frames(60);
        EXPECT_LT(hat->HatStamina(), hat->HatMaxStamina()) << c.path << ": an attack landed through the hat's animation";
        // front() is evaluated only when the check fails, and then the list has at least one
        // entry.
        EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << c.path << ": " << log.texts(LogLevel::Error).front();
        EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << c.path << ": " << log.texts(LogLevel::Warning).front();
    }
}

/*
 * Tests how the animation component drives an animator's bools, triggers, integers and speed, both
 * when called directly and when damage arrives through the life component. Each test spawns an
 * object, runs one frame so that the entity initialises, acts, and then reads the animator back.
 * Triggers are read before the next frame, while they are still pending, whereas state names need
 * further frames to follow. The log is compared where no animator exists.
 */
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"

#include "PresentationFixture.h"

using namespace engine;
using namespace GameFramework::EC;
using presentationtest::PresentationWorld;

namespace {

class Animation : public PresentationWorld {
protected:
    // Raw pointers into objects the world owns, so they hold only while the world and the object
    // live. The animator stays null when spawned without one.
    struct Fighter {
        SceneObject* object = nullptr;
        anim::Animator* animator = nullptr;
        LifeComponent* life = nullptr;
        AnimationComponent* animation = nullptr;
    };
    /// A fighter on the content's fighter controller; `configure` sets the animation component's data.
    template <class Configure>
    Fighter spawn(const std::string& name, bool withAnimator, Configure configure) {
        Fighter f;
        f.object = &world.createObject(name);
        f.object->setActive(false);  // built whole, then created the way instantiation does
        if (withAnimator) f.animator = f.object->addComponent<anim::Animator>();
        f.life = f.object->addComponent<LifeComponent>();
        f.animation = f.object->addComponent<AnimationComponent>();
        configure(*f.animation);
        // The entity goes on after its sibling components and after `configure`, while the object
        // is still inactive, so initialisation in the first frame finds everything in place.
        f.object->addComponent<Entity>();
        f.object->setActive(true);
        if (f.animator) {
            // This is an EXPECT because the ASSERT macros return without a value and cannot be
            // used in a function that returns a Fighter.
            EXPECT_TRUE(f.animator->setController("fighter"));
        }
        return f;
    }
    /// The state the animator is in, or moving into.
    static std::string heading(const anim::Animator& a) {
        // During a cross-fade the current state is still the one being left, so the target is
        // taken from the next state instead.
        return std::string(a.isInTransition() ? a.nextStateName() : a.currentStateName());
    }
    Fighter spawn(const std::string& name = "Fighter") {
        return spawn(name, true, [](AnimationComponent&) {});
    }
};

}  // namespace

TEST_F(Animation, NonLethalHitPlaysTheHitState) {
    Fighter f = spawn();
    frames(1);
    f.life->TakeDamage(10.0f);
    // The hit reaches the animator within the TakeDamage call; the trigger is checked before a
    // frame lets the state machine use it up.
    EXPECT_TRUE(f.animator->isTriggerSet("TakeDamage"));
    frames(1);
    // One frame is shorter than the cross-fade, so the animator is still blending and only
    // `heading` already names the hit state.
    EXPECT_EQ(heading(*f.animator), "TakeDamage");
    EXPECT_FALSE(f.animator->isTriggerSet("DoDefeat"));
}

TEST_F(Animation, HitWithoutDamagePlaysNothing) {
    Fighter f = spawn();
    frames(1);
    f.life->TakeDamage(0.0f);
    EXPECT_FALSE(f.animator->isTriggerSet("TakeDamage"));
}

TEST_F(Animation, LethalHitPlaysDefeatButNotTheHit) {
    Fighter f = spawn();
    frames(1);
    // 100 is enough to kill the default life component, while the 10 used above is not.
    f.life->TakeDamage(100.0f);
    EXPECT_TRUE(f.animator->isTriggerSet("DoDefeat"));
    EXPECT_FALSE(f.animator->isTriggerSet("TakeDamage"));
    frames(10);  // past the 0.1 s cross-fade
    EXPECT_EQ(f.animator->currentStateName(), "DoDefeat");
}

TEST_F(Animation, TransitionsSetTheExclusiveBoolGroup) {
    struct Case {
        AnimState state;
        bool moving, fighting, sitting;
    };
    // Idling has no bool of its own: it is expressed by all three being false.
    const Case cases[] = {{AnimState::Moving, true, false, false},
                          {AnimState::Fighting, false, true, false},
                          {AnimState::Sitting, false, false, true},
                          {AnimState::Idling, false, false, false}};
    Fighter f = spawn();
    frames(1);
    for (const Case& c : cases) {
        // Without this step a bool left over from the previous group would go unnoticed. For
        // Fighting, Moving first becomes true, and the second call must both clear it and set
        // Fighting.
        f.animation->Transition(AnimState::Moving);  // start from a set bool
        f.animation->Transition(c.state);
        EXPECT_EQ(f.animator->getBool("Moving"), c.moving) << AnimStateName(c.state);
        EXPECT_EQ(f.animator->getBool("Fighting"), c.fighting) << AnimStateName(c.state);
        EXPECT_EQ(f.animator->getBool("Sitting"), c.sitting) << AnimStateName(c.state);
    }
}

TEST_F(Animation, UnsupportedStatesAreIgnored) {
    // With only Moving listed, Fighting, Idling and TakeDamage all count as unsupported in the
    // steps below.
    Fighter f = spawn("Mover", true, [](AnimationComponent& a) { a.possibleStates = std::vector<AnimState>{AnimState::Moving}; });
    frames(1);
    f.animation->Transition(AnimState::Moving);
    f.animation->Transition(AnimState::Fighting);  // Fighting is not supported; Moving, which is, is cleared
    EXPECT_FALSE(f.animator->getBool("Fighting"));
    EXPECT_FALSE(f.animator->getBool("Moving"));
    f.animation->Transition(AnimState::Moving);
    // Idling is not in the list either, yet asking for it still clears the supported Moving bool.
    f.animation->Transition(AnimState::Idling);
    EXPECT_FALSE(f.animator->getBool("Moving"));
    f.animation->Transition(AnimState::TakeDamage);
    EXPECT_FALSE(f.animator->isTriggerSet("TakeDamage"));
    f.animation->TransitionTrigger("TakeDamage");  // free parameters skip the test
    EXPECT_TRUE(f.animator->isTriggerSet("TakeDamage"));
}

TEST_F(Animation, CompanionsActiveAtInitialisationFollowAndInactiveOnesNever) {
    SceneObject& hat = world.createObject("Hat");
    auto* hatAnimator = hat.addComponent<anim::Animator>();
    hatAnimator->setController("fighter");
    SceneObject& cape = world.createObject("Cape");
    auto* capeAnimator = cape.addComponent<anim::Animator>();
    capeAnimator->setController("fighter");
    // The cape is inactive while the fighter initialises, which is what keeps it out of the list
    // of followers; the hat stays active.
    cape.setActive(false);
    Fighter f = spawn("Fighter", true, [&](AnimationComponent& a) {
        a.coAnimators = {Ref<anim::Animator>(hatAnimator), Ref<anim::Animator>(capeAnimator)};
    });
    frames(1);
    // Activating the cape now is not enough, because the followers were chosen at initialisation:
    // it misses the Moving transition below.
    cape.setActive(true);
    f.animation->Transition(AnimState::Moving);
    f.animation->TransitionVariableInt("AttackIdx", 2);
    EXPECT_TRUE(hatAnimator->getBool("Moving"));
    EXPECT_EQ(hatAnimator->getInteger("AttackIdx"), 2);
    EXPECT_FALSE(capeAnimator->getBool("Moving"));
    // Only the hat is counted; the fighter's own animator is not part of this list.
    ASSERT_EQ(f.animation->AdditionalAnimators().size(), 1u);

    // Choosing the followers again picks up the cape, now active, so the next transition reaches
    // it.
    f.animation->UpdateAdditionalAnimators();
    f.animation->Transition(AnimState::Fighting);
    EXPECT_TRUE(capeAnimator->getBool("Fighting"));
}

TEST_F(Animation, SpeedIsSetAndReset) {
    Fighter f = spawn();
    frames(1);
    f.animation->ModifySpeed(0.5f);
    EXPECT_FLOAT_EQ(f.animator->speed(), 0.5f);
    f.animation->ResetSpeed();
    EXPECT_FLOAT_EQ(f.animator->speed(), 1.0f);
}

TEST_F(Animation, WithoutAnAnimatorItWarnsOnceAndEveryTransitionIsAnError) {
    Fighter f = spawn("Statue", false, [](AnimationComponent&) {});
    frames(1);
    f.life->TakeDamage(10.0f);  // the hit's transition reports too
    // Comparing the whole list checks the number of messages as well as the text: one warning from
    // initialisation, and one error from the single hit.
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"Null animator given to AnimationComponent! In OnInit() in AnimationComponent of "
                                        "Statue (SceneObject)"}));
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Tried to Transition to a new state but the Animator reference is invalid! In "
                                        "AnimationComponent in Statue (SceneObject)"}));
}

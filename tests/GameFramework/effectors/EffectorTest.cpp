// The effector: which contacts reach its properties, how each property limits and targets its
// reactions, its verification messages, and its self-destruction.

#include "EffectorFixture.h"

#include "GameFramework/Effectors/HealthModifier.h"
#include "GameFramework/Effectors/SizeModifier.h"
#include "GameFramework/Effectors/Transformer.h"

#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace effectors_test {
namespace {

/// An effector aimed at `target` holding two recording properties.
struct Routed {
    // Plain pointers that own nothing: the effector and both properties belong to an object in the
    // fixture's world.
    Effector* effector;
    RecordingProperty* first;
    RecordingProperty* second;
};

}  // namespace

// Builds effectors whose properties merely record, so a test can read which contacts got through
// and with which target.
struct EffectorRouting : EffectorWorld {
    Routed MakeRouted(std::vector<TriggerType> types, SceneObject* collidingObject = nullptr) {
        Routed r{};
        SceneObject& target = world.createObject("Target");
        // MakeEffector runs this function while the object is still inactive. The properties
        // therefore exist and the phases are set before anything is created, and r is filled in by
        // the time the call returns.
        r.effector = &MakeEffector([&](Effector& e) {
            e.triggerTypes = std::move(types);
            // MakeEffector has already set the tag to Player. Clearing it here leaves the given
            // object as the sole way to qualify.
            if (collidingObject) {
                e.haveCollidingObject = true;
                e.collidingObject = collidingObject;
                e.collidingTag.clear();
            }
            e.haveTargetObject = true;
            e.targetObject = &target;
            r.first = e.sceneObject().addComponent<RecordingProperty>();
            // The second property shows that a contact is passed on to each of them and not used
            // up by the first.
            r.second = e.sceneObject().addComponent<RecordingProperty>();
        });
        return r;
    }
};

TEST_F(EffectorRouting, OnlyListedPhasesFromTheCollidingObjectOrTagReachEveryProperty) {
    SceneObject& ball = world.createObject("Ball");
    struct Case {
        const char* what;
        std::vector<TriggerType> listed;
        bool byObject;  // the colliding object is the ball instead of the "Player" tag
        SceneObject* toucher;
        TriggerType phase;
        size_t reactions;
    };
    // An empty list of phases stands for entries alone. Once phases are listed, nothing else gets
    // through: with Exit and Stay listed, an entry by the player is dropped.
    const std::vector<Case> cases = {
        {"tagged entry", {}, false, player, TriggerType::Enter, 1},
        {"empty list means entries only", {}, false, player, TriggerType::Exit, 0},
        {"empty list ignores stays", {}, false, player, TriggerType::Stay, 0},
        {"untagged object", {}, false, stranger, TriggerType::Enter, 0},
        {"listed exit", {TriggerType::Exit}, false, player, TriggerType::Exit, 1},
        {"unlisted entry", {TriggerType::Exit, TriggerType::Stay}, false, player, TriggerType::Enter, 0},
        {"given object", {}, true, &ball, TriggerType::Enter, 1},
        {"tag ignored when an object is given", {}, true, player, TriggerType::Enter, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new effector, so reactions counted in an earlier case cannot use up the
        // limit of a later one.
        Routed r = MakeRouted(c.listed, c.byObject ? &ball : nullptr);
        r.effector->HandleTrigger(*c.toucher, c.phase);
        EXPECT_EQ(r.first->targets.size(), c.reactions) << c.what;
        EXPECT_EQ(r.second->targets.size(), c.reactions) << c.what;
    }
}

TEST_F(EffectorRouting, EachPropertyTakesTwoEntriesAndTwoExitsButEveryStay) {
    // Three entries give 2 reactions, five stays raise the total to 7, and three exits raise it to
    // 9. The limits for entries and exits are counted apart, and stays use up neither.
    Routed r = MakeRouted({TriggerType::Enter, TriggerType::Exit, TriggerType::Stay});
    for (int i = 0; i < 3; ++i) r.effector->HandleTrigger(*player, TriggerType::Enter);
    EXPECT_EQ(r.first->targets.size(), 2u);
    for (int i = 0; i < 5; ++i) r.effector->HandleTrigger(*player, TriggerType::Stay);
    EXPECT_EQ(r.first->targets.size(), 7u);
    for (int i = 0; i < 3; ++i) r.effector->HandleTrigger(*player, TriggerType::Exit);
    EXPECT_EQ(r.first->targets.size(), 9u);
    // The counters stop at the limit: the third entry is refused and not counted.
    EXPECT_EQ(r.first->numberOfEnterCollisions, 2);
    EXPECT_EQ(r.first->numberOfExitCollisions, 2);
    // The second property reaches 9 as well, so each keeps counters of its own.
    EXPECT_EQ(r.second->targets.size(), 9u);
}

TEST_F(EffectorRouting, ANamedTargetIsSearchedAtEachContactAndReadsNoneWhenAbsent) {
    RecordingProperty* property = nullptr;
    Effector& e = MakeEffector([&](Effector& effector) {
        effector.targetName = "Chest";
        // Stays are used because they have no limit. With entries, the third contact would be
        // refused by the default limit of two and never reach the property.
        effector.triggerTypes = {TriggerType::Stay};
        property = effector.sceneObject().addComponent<RecordingProperty>();
    });
    e.HandleTrigger(*player, TriggerType::Stay);
    SceneObject& chest = world.createObject("Chest");
    e.HandleTrigger(*player, TriggerType::Stay);
    chest.setActive(false);  // the search finds active objects only
    e.HandleTrigger(*player, TriggerType::Stay);
    // A missing target does not block the contact: the property still reacts and is handed null.
    // The chest created between contacts is picked up without any new setup.
    EXPECT_EQ(property->targets, (std::vector<SceneObject*>{nullptr, &chest, nullptr}));
}

TEST_F(EffectorRouting, AGivenTargetIsKeptEvenWhenThePropertyHadItsOwnName) {
    SceneObject& target = world.createObject("Given");
    RecordingProperty* property = nullptr;
    Effector& e = MakeEffector([&](Effector& effector) {
        effector.haveTargetObject = true;
        effector.targetObject = &target;
        property = effector.sceneObject().addComponent<RecordingProperty>();
        // No object has this name, so a property that searched by its own name would record null
        // instead of the given target.
        property->targetName = "Elsewhere";
    });
    Enter(e, *player);
    EXPECT_EQ(property->targets, (std::vector<SceneObject*>{&target}));
}

// Verification runs when the object is activated. A property beside an effector is switched off if
// data is missing, whereas one without an effector is merely warned about.
TEST_F(EffectorRouting, VerificationNamesWhatIsMissingAndSwitchesThePropertyOff) {
    Effector& e = MakeEffector(
        [&](Effector& effector) {
            // Neither a tag, an object to collide with nor a target is left, so both messages are
            // expected, each naming the object.
            effector.collidingTag.clear();
            effector.sceneObject().addComponent<RecordingProperty>();
        },
        "Trap");
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"No collider object with Trap found", "No target object in Trap found"}));
    auto* property = static_cast<RecordingProperty*>(e.EffectorComponents()[0].get());
    EXPECT_FALSE(property->enabled());
    // Filling in the fields after verification comes too late: the entry that follows is still not
    // recorded.
    property->collidingTag = "Player";
    property->targetName = "Player";
    Enter(e, *player);
    EXPECT_TRUE(property->targets.empty());

    log.clear();
    SceneObject& alone = world.createObject("Loose");
    // The object is inactive while its fields are filled in, so verification sees the complete
    // data.
    alone.setActive(false);
    auto* loose = alone.addComponent<RecordingProperty>();
    loose->collidingTag = "Player";
    loose->targetName = "Player";
    alone.setActive(true);  // verified on creation
    // Tag and target are set, so the absent effector is the one thing to report. The property
    // stays enabled and keeps its own tag, with a null effector reference.
    EXPECT_EQ(log.texts(LogLevel::Warning), (std::vector<std::string>{"No Effector reference found yet you are trying to access it"}));
    EXPECT_TRUE(loose->enabled());
    EXPECT_EQ(loose->collidingTag, "Player");
    EXPECT_EQ(loose->EffectorReference(), nullptr);
}

TEST_F(EffectorRouting, ABodyPassingThroughTheVolumeIsCountedOnceOnEntryAndOnceOnExit) {
    Routed r = MakeRouted({TriggerType::Enter, TriggerType::Exit});
    SceneObject& volume = r.effector->sceneObject();
    // The object is switched off while the collider is added, so it becomes active with its size
    // and trigger flag already set.
    volume.setActive(false);
    auto* box = volume.addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = glm::vec3(2.0f);
    volume.setActive(true);

    player->transform().setPosition({0, 0, -3});
    player->addComponent<SphereCollider>()->radius = 0.25f;
    auto* rb = player->addComponent<Rigidbody>();
    rb->isKinematic = true;
    // The stranger travels beside the player through the same volume. Its contacts lack the tag
    // and must not add to the counts.
    stranger->transform().setPosition({0.5f, 0, -3});
    stranger->addComponent<SphereCollider>()->radius = 0.25f;
    auto* other = stranger->addComponent<Rigidbody>();
    other->isKinematic = true;
    for (int step = 0; step < 60; ++step) {
        // Both move 0.1 per frame along z, from -3 to 3 in 60 frames. The box spans -1 to 1, so
        // the path starts outside, crosses the whole volume and ends outside, giving one entry and
        // one exit.
        rb->movePosition({0, 0, -3.0f + 0.1f * float(step + 1)});
        other->movePosition({0.5f, 0, -3.0f + 0.1f * float(step + 1)});
        world.tick(kFrame);
    }
    EXPECT_EQ(r.first->numberOfEnterCollisions, 1);
    EXPECT_EQ(r.first->numberOfExitCollisions, 1);
    EXPECT_EQ(r.first->targets.size(), 2u);
}

struct EffectorDestruction : EffectorWorld {};

// The destruction time comes from the properties: the longest countdown, 3.0 s, plus 0.1 s gives
// 3.1 s, which lets every effect finish before the object goes.
TEST_F(EffectorDestruction, TheDerivedTimeOutlastsTheLongestCountdownByATenth) {
    Effector& e = MakeEffector([&](Effector& effector) {
        effector.targetName = "Player";
        effector.destroysSelfUponCollision = true;
        for (float countdown : {1.5f, 3.0f}) {
            effector.sceneObject().addComponent<RecordingProperty>()->effectCountdown = countdown;
        }
    });
    // The reference turns false once the object is destroyed, so it can still be tested
    // afterwards, when a plain reference would dangle.
    Ref<SceneObject> object(e.sceneObject());
    world.tick(kFrame);  // before the first frame: the time is derived
    EXPECT_FLOAT_EQ(e.destructionTime, 3.1f);

    Enter(e, *stranger);
    EXPECT_TRUE(object->activeSelf()) << "a contact that does not qualify leaves it alone";
    Enter(e, *player);
    EXPECT_FALSE(object->activeSelf()) << "hidden at once";
    // The two checks lie on either side of 3.1 s. The countdown goes on although the object is
    // already inactive.
    Run(3.0f);
    EXPECT_TRUE(object) << "still there after 3.0 s";
    Run(0.2f);
    EXPECT_FALSE(object) << "gone by 3.2 s";
}

TEST_F(EffectorDestruction, AManualTimeIsKeptAndTheObjectCanStayVisible) {
    Effector& e = MakeEffector([&](Effector& effector) {
        effector.targetName = "Player";
        effector.destroysSelfUponCollision = true;
        effector.enterDestructionTimeManually = true;
        // The property's countdown of 3.0 s would give a derived time of 3.1 s, so finding 0.5
        // after the first frame shows that the manual value was not overwritten.
        effector.destructionTime = 0.5f;
        effector.hideBeforeDestroy = false;
        effector.sceneObject().addComponent<RecordingProperty>()->effectCountdown = 3.0f;
    });
    Ref<SceneObject> object(e.sceneObject());
    world.tick(kFrame);
    EXPECT_FLOAT_EQ(e.destructionTime, 0.5f);
    Enter(e, *player);
    // With hiding turned off, the object stays active until the moment it is destroyed.
    EXPECT_TRUE(object->activeSelf());
    Run(0.6f);
    EXPECT_FALSE(object);
}

TEST_F(EffectorDestruction, AnEffectorBuiltFromDataGathersThePropertyComponentsBesideItInComponentOrder) {
    // A property may come before the effector on the object: the order is the object's.
    auto tmpl = Template::fromText(R"({"name": "FromData", "components": [
        {"type": "SizeModifier", "isAdder": false, "hasEffectCountdown": true},
        {"type": "Effector", "collidingTag": "Player", "targetName": "Player", "triggerTypes": ["Stay"],
         "effectorProperties": ["HealthModifier", {"type": "SizeModifier"}]},
        {"type": "HealthModifier", "modificationAmount": 7, "effectorType": "NegativeEffect"},
        {"type": "Effectors.Transformer", "morphTime": 2}]})",
                                   "effector.json");
    // Warnings are printed along with errors, so a failed parse shows all that was reported about
    // the data.
    ASSERT_TRUE(tmpl) << ::testing::PrintToString(log.texts(LogLevel::Error)) << ::testing::PrintToString(log.texts(LogLevel::Warning));
    SceneObject* o = world.instantiate(*tmpl);
    ASSERT_NE(o, nullptr);
    auto* e = o->getComponent<Effector>();
    ASSERT_NE(e, nullptr);
    // Three components stand beside the effector. The two entries in its effectorProperties list
    // name types and add no further components.
    ASSERT_EQ(e->EffectorComponents().size(), 3u);
    EXPECT_EQ(e->triggerTypes, (std::vector<TriggerType>{TriggerType::Stay}));
    // A bare name and an object holding just a type are two spellings of the same entry.
    EXPECT_EQ(e->effectorProperties, (std::vector<SerializableEffectorProperty>{{"HealthModifier"}, {"SizeModifier"}}));
    // The size modifier stands before the effector in the data and so comes first. Its two flags
    // differ from the bare list entry, which shows that settings are read from the component.
    auto* size = dynamic_cast<GameFramework::Effectors::SizeModifier*>(e->EffectorComponents()[0].get());
    ASSERT_NE(size, nullptr);
    EXPECT_TRUE(size->hasEffectCountdown);
    EXPECT_FALSE(size->isAdder);
    EXPECT_EQ(size->EffectorReference(), e);
    auto* health = dynamic_cast<GameFramework::Effectors::HealthModifier*>(e->EffectorComponents()[1].get());
    ASSERT_NE(health, nullptr);
    EXPECT_FLOAT_EQ(health->modificationAmount, 7.0f);
    EXPECT_EQ(health->effectorType, EffectorType::NegativeEffect);
    // The health modifier's own data has no target name, so this value was handed down by the
    // effector.
    EXPECT_EQ(health->targetName, "Player");
    auto* transformer = dynamic_cast<GameFramework::Effectors::Transformer*>(e->EffectorComponents()[2].get());
    ASSERT_NE(transformer, nullptr) << "the effector's transformer, not the transform utility";
    EXPECT_FLOAT_EQ(transformer->morphTime, 2.0f);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

}  // namespace effectors_test

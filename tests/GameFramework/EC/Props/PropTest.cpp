/*
 * Checks how a wearer's prop component equips, uses, replaces and drops props, together with the
 * index paths that place sub-props. Wearer builds the body and its component, NewProp builds a
 * prop that logs its calls, and Listen adds the component's own events to the same list, calls.
 * Comparing that list with an expected sequence fixes the order between prop and component as well
 * as the events themselves. Destruction is checked after a world tick, while announcements are
 * checked before it. The last two tests cover paths on their own and a wearer loaded from template
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Core/GameObjectPath.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/Core/GameState.h"
#include "GameTypes.h"

using namespace engine;
using namespace GameFramework::EC;

namespace {

/// A prop that records what reaches it, in order.
class RecordingProp : public Prop {
public:
    // Must be set before the prop is used, since both overrides write through it unchecked;
    // NewProp does so.
    std::vector<std::string>* calls = nullptr;
    void GetUsed(bool invokeEvents) override {
        // Recorded before the base call, so an onPropUse raised inside it lands after "GetUsed" in
        // the list.
        calls->push_back(invokeEvents ? "GetUsed" : "GetUsed(silent)");
        Prop::GetUsed(invokeEvents);
    }
    void GetUnused() override {
        calls->push_back("GetUnused");
        Prop::GetUnused();
    }
};

struct PropWorld : ::testing::Test {
    void SetUp() override {
        RegisterAllTypes(TypeRegistry::instance());
        axe = Template::fromText(R"({"name": "Axe"})", "axe.json");
        log.clear();
    }

    /// A wearer with a life component, a "Body" with children "Head", "ArmL", "ArmR", and a
    /// prop component attaching at Body/Head.
    PropComponent& Wearer(const std::string& name = "Wearer") {
        SceneObject& o = world.createObject(name);
        o.setActive(false);
        SceneObject& body = world.createObject("Body", &o.transform());
        // Creation order fixes the child indices that sub-prop paths use: Head is 0, ArmL is 1 and
        // ArmR is 2.
        head = &world.createObject("Head", &body.transform());
        world.createObject("ArmL", &body.transform());
        armR = &world.createObject("ArmR", &body.transform());
        // Like head and armR, this is overwritten by each call, so it refers to the latest wearer.
        life = o.addComponent<LifeComponent>();
        auto* props = o.addComponent<PropComponent>();
        props->propEquipLocation = head;
        o.addComponent<Entity>();
        o.setActive(true);
        world.tick(0.02f);
        return *props;
    }
    RecordingProp& NewProp(const std::string& name = "Hat") {
        SceneObject& o = world.createObject(name);
        auto* p = o.addComponent<RecordingProp>();
        p->calls = &calls;
        p->onPropUse.addListener([this] { calls.push_back("onPropUse"); });
        p->onPropUnuse.addListener([this] { calls.push_back("onPropUnuse"); });
        p->onPropEquipped.addListener([this](bool previousInUse) {
            calls.push_back(previousInUse ? "onPropEquipped(true)" : "onPropEquipped(false)");
        });
        return *p;
    }
    // Kept apart from Wearer so that a test can leave the component's events out of calls.
    void Listen(PropComponent& pc) {
        pc.onEquipProp.addListener([this](Prop* p) { calls.push_back("onEquipProp " + p->sceneObject().name()); });
        pc.onUnequipProp.addListener([this](Prop* p) {
            // The suffix shows whether destruction had already been requested when the event was
            // raised.
            calls.push_back("onUnequipProp " + p->sceneObject().name() + (p->isDestroyRequested() ? " (destroyed)" : ""));
        });
        pc.onUseProp.addListener([this](Prop*) { calls.push_back("onUseProp"); });
        pc.onUnuseProp.addListener([this](Prop*) { calls.push_back("onUnuseProp"); });
    }

    World world;
    LogCapture log;
    std::shared_ptr<const Template> axe;
    SceneObject* head = nullptr;
    SceneObject* armR = nullptr;
    LifeComponent* life = nullptr;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(PropWorld, EquippedPropSitsAtItsAttachmentPointWithItsOffsetsAndBringsItsSubProps) {
    PropComponent& pc = Wearer();
    Listen(pc);
    RecordingProp& hat = NewProp();
    hat.propData.equipLocationOffset = {0, 0.2f, 0};
    hat.propData.equipRotationOffset = {0, 90, 0};
    SubPropData inHand;
    inHand.subPropPrefab = axe;
    inHand.subPropPath.path = {-1, 2};  // the third child of the head's parent: ArmR
    inHand.equipLocationOffset = {0, -0.6f, 0};
    hat.propData.subProps.push_back(inHand);

    pc.EquipProp(&hat, true);

    EXPECT_EQ(hat.transform().parent(), &head->transform());
    EXPECT_NEAR(glm::length(hat.transform().localPosition() - glm::vec3(0, 0.2f, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(hat.transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(hat.IsEquipped());
    EXPECT_EQ(hat.HandlerComponent(), &pc);
    EXPECT_EQ(pc.GetProp(), &hat);
    ASSERT_EQ(hat.SubPropList().size(), 1u);
    SceneObject* axeObject = hat.SubPropList()[0].get();
    ASSERT_NE(axeObject, nullptr);
    EXPECT_EQ(axeObject->transform().parent(), &armR->transform());
    EXPECT_NEAR(axeObject->transform().localPosition().y, -0.6f, 1e-5f);
    // The prop raises its event before the component does. The false says that no previous prop
    // was in use.
    EXPECT_EQ(calls, (std::vector<std::string>{"onPropEquipped(false)", "onEquipProp Hat"}));

    calls.clear();
    pc.UnequipProp();
    // Gives requested destruction a tick to take effect before the sub-prop is looked up by name.
    world.tick(0.02f);
    EXPECT_EQ(hat.transform().parent(), nullptr);
    EXPECT_NEAR(hat.transform().position().y, head->transform().position().y + 0.2f, 1e-5f) << "world pose kept";
    EXPECT_FALSE(hat.IsEquipped());
    EXPECT_TRUE(hat.SubPropList().empty());
    EXPECT_EQ(world.findByName("Axe"), nullptr) << "sub-props go with the prop";
    EXPECT_EQ(pc.GetProp(), nullptr);
    // The prop was never used, so dropping it brings no unuse call.
    EXPECT_EQ(calls, (std::vector<std::string>{"onUnequipProp Hat"}));
}

TEST_F(PropWorld, UseAndUnuseReachThePropAndAlternateStrictly) {
    PropComponent& pc = Wearer();
    Listen(pc);
    RecordingProp& hat = NewProp();
    pc.EquipProp(&hat, true);
    calls.clear();

    pc.UseProp();
    pc.UseProp();  // already in use: the prop hears it, no second onPropUse
    pc.UnuseProp();
    pc.UnuseProp();
    // Each call reaches the prop and is announced by the component, even when repeated. Only
    // onPropUse and onPropUnuse depend on a change of state, so they appear once each.
    EXPECT_EQ(calls, (std::vector<std::string>{"GetUsed", "onPropUse", "onUseProp", "GetUsed", "onUseProp", "GetUnused",
                                               "onPropUnuse", "onUnuseProp", "GetUnused", "onUnuseProp"}));
}

TEST_F(PropWorld, ImmediateUnuseEndsTheUseBeforeTheComponentAnnouncesIt) {
    PropComponent& pc = Wearer();
    Listen(pc);
    RecordingProp& hat = NewProp();
    hat.immediateUnuse = true;
    pc.EquipProp(&hat, true);
    calls.clear();
    pc.UseProp();
    // The whole use, begin and end, happens inside the prop's GetUsed, so onUseProp comes last and
    // no onUnuseProp follows.
    EXPECT_EQ(calls, (std::vector<std::string>{"GetUsed", "onPropUse", "GetUnused", "onPropUnuse", "onUseProp"}));
    EXPECT_FALSE(hat.IsBeingUsed());
}

TEST_F(PropWorld, PropReplacingOneInUseFollowsItsUseStateSilently) {
    PropComponent& pc = Wearer();
    RecordingProp& first = NewProp("First");
    RecordingProp& second = NewProp("Second");
    second.followUseStateOfPreviousProp = true;
    pc.EquipProp(&first, true);
    pc.UseProp();
    calls.clear();

    pc.EquipProp(&second, true);
    EXPECT_TRUE(second.IsBeingUsed());
    // Silent means invokeEvents was false, hence no onPropUse. The use state is taken over before
    // onPropEquipped(true) is raised. The list is shared by both props, so it also shows that the
    // first one got no GetUnused.
    EXPECT_EQ(calls, (std::vector<std::string>{"GetUsed(silent)", "onPropEquipped(true)"}));
    EXPECT_FALSE(first.IsEquipped());
}

TEST_F(PropWorld, ReequippingTheEquippedPropNeitherDestroysNorDetachesIt) {
    PropComponent& pc = Wearer();
    // Makes the test strict: if equipping first dropped the current prop, even this same one, the
    // hat would be destroyed by the tick below.
    pc.destroyPropOnUnequip = true;
    Listen(pc);
    RecordingProp& hat = NewProp();
    pc.EquipProp(&hat, true);
    calls.clear();

    pc.EquipProp(&hat, true);
    world.tick(0.02f);
    ASSERT_EQ(world.findByName("Hat"), &hat.sceneObject());
    EXPECT_TRUE(hat.IsEquipped());
    EXPECT_EQ(pc.GetProp(), &hat);
    EXPECT_EQ(hat.transform().parent(), &head->transform());
    // Equipping the same prop again is a silent no-op, for the prop's events and the component's
    // alike.
    EXPECT_TRUE(calls.empty());
}

TEST_F(PropWorld, WearersDeathUnequipsOrDestroysThePropAsItsModeSays) {
    struct Case {
        PropEntityDeathMode mode;
        bool propSurvives;
    };
    int n = 0;
    for (const Case c : {Case{PropEntityDeathMode::UnequipOnDeath, true}, Case{PropEntityDeathMode::DestroyOnDeath, false}}) {
        calls.clear();
        PropComponent& pc = Wearer("Wearer" + std::to_string(n));
        // Set after the wearer is already active, so the mode has to be read at the time of death.
        pc.propEntityDeathMode = c.mode;
        Listen(pc);
        RecordingProp& hat = NewProp("Hat" + std::to_string(n));
        SubPropData inHand;
        // The path stays empty, which leads to the starting object itself, so the sub-prop needs
        // no arm to hang on.
        inHand.subPropPrefab = axe;
        hat.propData.subProps.push_back(inHand);
        pc.EquipProp(&hat, true);
        // These references turn false once their object is gone, so they can be tested after the
        // tick where a plain pointer would dangle.
        const Ref<SceneObject> hatObject(&hat.sceneObject());
        const Ref<SceneObject> subProp = hat.SubPropList()[0];

        life->Die(nullptr);
        // The expected text lacks the "(destroyed)" suffix, so in DestroyOnDeath mode too the
        // event must come before the destroy request.
        EXPECT_EQ(calls.back(), "onUnequipProp Hat" + std::to_string(n)) << "announced while the prop still exists";
        EXPECT_EQ(pc.GetProp(), nullptr);
        world.tick(0.02f);
        EXPECT_EQ(static_cast<bool>(hatObject), c.propSurvives);
        // Sub-props are destroyed in both modes, even when the prop itself survives.
        EXPECT_FALSE(subProp);
        if (c.propSurvives) {
            EXPECT_EQ(hatObject->transform().parent(), nullptr);
        }
        ++n;
    }
}

TEST_F(PropWorld, EquipFailuresAndBadSubPropIndicesLogTheirLines) {
    PropComponent& pc = Wearer();
    pc.EquipProp(nullptr, true);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Tried to equip invalid Prop in EquipProp(Prop) in Entity."});

    log.clear();
    RecordingProp& hat = NewProp();
    // Called on the prop directly to pass a null location. The refusal must leave it unequipped.
    hat.GetEquipped(nullptr, &pc, false);
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"Tried to equip prop, but attachment location is invalid!! In Equip(Entity, GameObject) in Prop."});
    EXPECT_FALSE(hat.IsEquipped());

    log.clear();
    pc.EquipProp(&hat, true);
    // The hat has no sub-props, so 0 is already out of range, just as -1 is. Both are logged
    // without touching anything.
    hat.ActivateSubProp(0);
    hat.DeactivateSubProp(-1);
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Invalid index given to activate sub prop in prop Wearer",
                                        "Invalid index given to deactivate sub prop in prop Wearer"}));
}

TEST_F(PropWorld, SubPropsShowAndHideByIndexAndAPathThatLeadsNowhereKeepsItsPlace) {
    PropComponent& pc = Wearer();
    RecordingProp& hat = NewProp();
    // Both paths start at the head and step up to Body. Body has three children, so 9 leads
    // nowhere, while 0 leads back to the head.
    for (std::vector<int32_t> path : {std::vector<int32_t>{-1, 9}, std::vector<int32_t>{-1, 0}}) {
        SubPropData sub;
        sub.subPropPrefab = axe;
        sub.subPropPath.path = path;
        hat.propData.subProps.push_back(sub);
    }
    pc.EquipProp(&hat, true);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Invalid sub prop path given for sub prop 0 in prop Hat!"});
    ASSERT_EQ(hat.SubPropList().size(), 2u);
    // The failed entry leaves an empty slot, so indices in this list still match those in
    // propData.subProps.
    EXPECT_FALSE(hat.SubPropList()[0]);
    SceneObject* second = hat.SubPropList()[1].get();
    ASSERT_NE(second, nullptr);
    hat.DeactivateSubProp(1);
    EXPECT_FALSE(second->activeSelf());
    // Works on the whole list and has to pass over the empty slot 0.
    hat.ActivateSubProps();
    EXPECT_TRUE(second->activeSelf());
    hat.DeactivateSubProps();
    EXPECT_FALSE(second->activeSelf());
}

TEST(GameObjectPathTest, StepsLeadToChildrenAndParentsAndNowhereGivesNone) {
    World world;
    LogCapture log;
    SceneObject& root = world.createObject("Root");
    SceneObject& a = world.createObject("A", &root.transform());
    SceneObject& b = world.createObject("B", &root.transform());
    SceneObject& b0 = world.createObject("B0", &b.transform());

    struct Case {
        std::vector<int32_t> path;
        SceneObject* start;
        SceneObject* expected;
        bool logsError;
    };
    // A step of -1 goes to the parent and 0 or more picks a child by index: {-1, 1} from A climbs
    // to Root and takes its second child, B. A missing child, a step above the root or a null
    // start gives null silently. Only a step below -1, which has no meaning, is logged.
    const std::vector<Case> cases = {
        {{}, &a, &a, false},          {{1}, &root, &b, false},     {{1, 0}, &root, &b0, false},
        {{-1, 1}, &a, &b, false},     {{-1, -1}, &b0, &root, false}, {{2}, &root, nullptr, false},
        {{-1, -1}, &a, nullptr, false}, {{0}, nullptr, nullptr, false}, {{-2}, &root, nullptr, true},
    };
    for (const Case& c : cases) {
        log.clear();
        GameObjectPath path{c.path};
        EXPECT_EQ(path.GetGOFromPath(c.start), c.expected) << ::testing::PrintToString(c.path);
        EXPECT_EQ(log.texts(LogLevel::Error),
                  c.logsError ? std::vector<std::string>{"Invalid GO path idx given in path!"} : std::vector<std::string>{});
    }
}

TEST_F(PropWorld, PropPresetInDataIsEquippedAtItsLocationWhenTheWearerIsCreated) {
    // References are written as text: the prop by name and the location as a path below the
    // wearer. The hat starts as the wearer's own child, so finding it under the head later proves
    // that it was equipped.
    auto wearer = Template::fromText(R"({
        "name": "Wearer",
        "components": [
            {"type": "LifeComponent"},
            {"type": "PropComponent", "equippedProp": "Hat", "propEquipLocation": "Body/Head",
             "propEntityDeathMode": "DestroyOnDeath"},
            {"type": "Entity"}],
        "children": [
            {"name": "Body", "position": [0, 0.9, 0], "children": [{"name": "Head", "position": [0, 0.7, 0]}]},
            {"name": "Hat", "components": [{"type": "Prop", "propData": {"equipLocationOffset": [0, 0.25, 0]}}]}]
    })", "wearer.json");
    ASSERT_NE(wearer, nullptr);
    SceneObject* o = world.instantiate(*wearer);
    ASSERT_NE(o, nullptr);
    auto* pc = o->getComponent<PropComponent>();
    // No EquipProp call and no tick come before this, so instantiate itself must have equipped the
    // prop.
    Prop* hat = pc->GetProp();
    ASSERT_NE(hat, nullptr);
    EXPECT_TRUE(hat->IsEquipped());
    EXPECT_EQ(hat->transform().parent(), o->transform().find("Body/Head"));
    // The offsets add up through the parents: Body 0.9, Head 0.7 and the equip offset 0.25 give
    // 1.85.
    EXPECT_NEAR(hat->transform().position().y, 0.9f + 0.7f + 0.25f, 1e-5f);
    EXPECT_EQ(pc->propEntityDeathMode, PropEntityDeathMode::DestroyOnDeath);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

/*
 * Checks the life cycle of an entity and its components: initialisation, ticking, lookup and
 * removal. Two small components record their OnInit calls in a shared event list, and the fixture
 * assembles them with an Entity on one object. Activating the object and ticking the world makes
 * the Entity initialise its components, and after that it drives their updates. Listeners and
 * captures must therefore be in place before the first tick.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Core/EntityComponent.h"
#include "GameFramework/EC/Core/FactionComponent.h"
#include "GameFramework/EC/Core/EntityLookup.h"
#include "GameTypes.h"

using namespace engine;
using namespace GameFramework::EC;

namespace {
// Shared by the test components and the listeners, so its order is the order of events across
// objects. SetUp clears it, or events would carry over from the previous test.
std::vector<std::string> g_events;

class LifeLike : public EntityComponent {
public:
    void OnInit() override { g_events.push_back("life.init"); }
    void OnUpdate(float) override {}
};

class MoverLike : public EntityComponent {
public:
    LifeLike* life = nullptr;
    int updates = 0;
    float lastDt = 0;
    void OnInit() override {
        g_events.push_back("mover.init");
        // Looks up the sibling from inside OnInit, when that sibling may not have had its own
        // OnInit yet.
        life = GetEntityComponent<LifeLike>();
    }
    void OnUpdate(float dt) override {
        ++updates;
        lastDt = dt;
    }
};

struct Entities : ::testing::Test {
    World world;
    void SetUp() override {
        g_events.clear();
        RegisterAllTypes(TypeRegistry::instance());
    }
    // `moverFirst` decides the order in which the two components are added, and with it their
    // order of initialisation. Entity is added last, and the object stays inactive until all are
    // present.
    SceneObject& makeEntity(bool moverFirst = true) {
        SceneObject& o = world.createObject("Fighter");
        o.setActive(false);  // build it whole, then create it the way instantiation does
        if (moverFirst) o.addComponent<MoverLike>();
        o.addComponent<LifeLike>();
        if (!moverFirst) o.addComponent<MoverLike>();
        o.addComponent<Entity>();
        o.setActive(true);
        return o;
    }
};
}  // namespace

TEST_F(Entities, SiblingLookupSucceedsBeforeTheSiblingIsInitialised) {
    SceneObject& o = makeEntity(true);
    world.tick(0.02f);
    auto* mover = o.getComponent<MoverLike>();
    // The mover was initialised first and still found the other component, so lookup depends on
    // presence and not on initialisation.
    EXPECT_EQ(g_events, (std::vector<std::string>{"mover.init", "life.init"}));
    EXPECT_EQ(mover->life, o.getComponent<LifeLike>());
}

TEST_F(Entities, InitCompleteFiresOnceAfterEveryComponentIsInitialised) {
    SceneObject& o = makeEntity();
    auto* entity = o.getComponent<Entity>();
    int fired = 0;
    bool initialisedWhenFired = false;
    // Attached after activation but before the first tick, which is where initialisation happens.
    // With two components, two "component.done" events must precede the single "entity.done".
    for (auto* c : o.getComponents<EntityComponent>())
        c->onComponentInitComplete.addListener([] { g_events.push_back("component.done"); });
    entity->onEntityInitComplete.addListener([&](Entity* e) {
        ++fired;
        initialisedWhenFired = e->IsEntityInitialized();
        g_events.push_back("entity.done");
    });
    // Three ticks, so an event that fired again on a later frame would show up in the count.
    for (int i = 0; i < 3; ++i) world.tick(0.02f);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(initialisedWhenFired);
    EXPECT_EQ(g_events.back(), "entity.done");
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "component.done"), 2);
}

TEST_F(Entities, UpdateModeChoosesTheTickAndItsTime) {
    struct Case {
        UpdateMode mode;
        // 3 × 0.04 s = 0.12 s, which holds six steps of 0.02 s. A Fixed component gets the step
        // length as its time, not the frame's.
        int expectedUpdates;  // over 3 frames of 0.04 s = 6 physics steps
        float expectedDt;
    };
    const Case cases[] = {{UpdateMode::Normal, 3, 0.04f}, {UpdateMode::Fixed, 6, 0.02f}, {UpdateMode::Late, 3, 0.04f}, {UpdateMode::None, 0, 0.0f}};
    for (const Case& c : cases) {
        SceneObject& o = makeEntity();
        auto* mover = o.getComponent<MoverLike>();
        // Set before the first tick, so every update of this case runs in the chosen mode.
        mover->updateMode = c.mode;
        for (int i = 0; i < 3; ++i) world.tick(0.04f);
        EXPECT_EQ(mover->updates, c.expectedUpdates) << static_cast<int>(c.mode);
        EXPECT_NEAR(mover->lastDt, c.expectedDt, 1e-6f) << static_cast<int>(c.mode);
        world.destroy(&o);
        // Destruction takes effect at the end of a tick. A tick of zero length removes this entity
        // before the next case builds its own.
        world.tick(0.0f);
    }
}

TEST_F(Entities, NoUpdateBeforeInitAndNoneAfterTheEntityIsGone) {
    SceneObject& o = world.createObject("Loose");
    auto* mover = o.addComponent<MoverLike>();  // no Entity: never initialised
    world.tick(0.02f);
    EXPECT_EQ(mover->updates, 0);

    SceneObject& f = makeEntity();
    auto* m2 = f.getComponent<MoverLike>();
    world.tick(0.02f);
    EXPECT_EQ(m2->updates, 1);
    // Destroys only the Entity component; the object and the mover stay alive. The mover still
    // gets the update of the frame in which the Entity goes, its second, and none in the frame
    // after.
    world.destroy(f.getComponent<Entity>());
    world.tick(0.02f);  // the entity component is destroyed at the end of this frame
    world.tick(0.02f);
    EXPECT_EQ(m2->updates, 2);
}

TEST_F(Entities, LookupsAreByExactTypeAndSilentWhenAbsent) {
    SceneObject& o = makeEntity();
    world.tick(0.02f);
    auto* entity = o.getComponent<Entity>();
    LogCapture log;
    // Both components derive from EntityComponent, yet asking for the base finds neither.
    EXPECT_EQ(entity->GetEntityComponent<EntityComponent>(), nullptr);
    EXPECT_EQ(entity->GetEntityComponent<FactionComponent>(), nullptr);
    EXPECT_TRUE(log.lines().empty());
    // The first flag asks for a missing component to be added, the second for a warning when it is
    // absent. Without the second flag the lookup above logged nothing.
    entity->GetEntityComponent<FactionComponent>(false, true);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "The entity Fighter does not contain the entity component FactionComponent, but the component was requested."));
}

TEST_F(Entities, AddingAPresentTypeIsRefusedAndADestroyedOneIsReplaced) {
    SceneObject& o = makeEntity();
    world.tick(0.02f);
    auto* entity = o.getComponent<Entity>();
    LogCapture log;
    EXPECT_EQ(entity->AddEntityComponent<LifeLike>(), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find(" is already in the entity Fighter"), std::string::npos);

    // Destroyed at the end of the next tick, hence the tick before the lookup. The entity must
    // then forget the dead component, so that the type can be added again.
    world.destroy(o.getComponent<LifeLike>());
    world.tick(0.02f);
    EXPECT_EQ(entity->GetEntityComponent<LifeLike>(), nullptr);
    auto* added = entity->GetEntityComponent<LifeLike>(true);
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->IsInitComplete()) << "whoever adds a component initialises it";
}

TEST_F(Entities, SceneObjectLookupWarnsWithoutAnEntity) {
    SceneObject& plain = world.createObject("Plain");
    LogCapture log;
    // An object without an Entity yields null and a warning. With an Entity but no such component,
    // the same helper logs at Information level without being asked to, and passing true adds the
    // component.
    EXPECT_EQ(GameFramework::Utility::GetEntityComponent<FactionComponent>(&plain), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "GetEntityComponent called on a gameobject without the Component Entity."));
    SceneObject& o = makeEntity();
    world.tick(0.02f);
    log.clear();
    EXPECT_EQ(GameFramework::Utility::GetEntityComponent<FactionComponent>(&o), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Information,
                             "The entity Fighter does not contain the entity component FactionComponent, but the component was requested."));
    EXPECT_NE(GameFramework::Utility::GetEntityComponent<FactionComponent>(&o, true), nullptr);
}

TEST_F(Entities, FactionComponentNeverTicksAndComparesSides) {
    auto tmpl = Template::fromText(R"({"name": "A", "components": [
        {"type": "FactionComponent", "factionIdx": 3, "updateMode": "Normal"}, {"type": "Entity"}]})", "faction.json");
    ASSERT_TRUE(tmpl);
    SceneObject* a = world.instantiate(*tmpl);
    SceneObject* b = world.instantiate(*tmpl);
    world.tick(0.02f);
    auto* fa = a->getComponent<FactionComponent>();
    EXPECT_EQ(fa->Faction(), 3);
    EXPECT_EQ(fa->updateMode, UpdateMode::None);
    EXPECT_TRUE(fa->IsSameSide(*b->getComponent<FactionComponent>()));
    // Both objects come from one template, yet changing this side to 4 leaves the other at 3.
    b->getComponent<FactionComponent>()->SetFaction(4);
    EXPECT_FALSE(fa->IsSameSide(*b->getComponent<FactionComponent>()));
}

TEST_F(Entities, SecondComponentOfTheSameTypeKeepsTheFirst) {
    SceneObject& o = world.createObject("Twice");
    o.setActive(false);
    auto* first = o.addComponent<LifeLike>();
    o.addComponent<LifeLike>();
    o.addComponent<Entity>();
    // Opened before activation, so the error about the duplicate is caught whether it is logged on
    // activation or during the tick.
    LogCapture log;
    o.setActive(true);
    world.tick(0.02f);
    EXPECT_EQ(o.getComponent<Entity>()->GetEntityComponent<LifeLike>(), first);
    // Only one of the two components gets its OnInit; the duplicate costs one error and is
    // otherwise passed over.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "life.init"), 1);
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
}

// Cloning a live object: the copy is a new tree with new ids, its components' registered fields
// taken from the original as they are now, references into the subtree pointed at the copy's
// own objects, and nothing shared with the original afterwards.

#include <gtest/gtest.h>

#include "CoreTestTypes.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectClone.h"
#include "engine/core/Template.h"

using namespace engine;
using coretest::Probe;

namespace {

/// Not registered: a clone cannot rebuild it.
class Unlisted : public Component {};

// Each test gets its own world holding one loaded tree, Root with Hand, Finger and Hat, plus one
// unrelated object. The tests change the live objects first where needed and then clone, so what
// is compared is the current state and not the JSON.
struct ObjectClones : ::testing::Test {
    World world;
    LogCapture log;
    SceneObject* original = nullptr;
    SceneObject* outside = nullptr;

    void SetUp() override {
        coretest::registerTypes();
        outside = &world.createObject("Elsewhere");
        // Root's probe refers into its own subtree (an object, a component, hook targets, a
        // hook argument, a hook inside a data object) and once outside it.
        auto tmpl = Template::fromText(R"({"name": "Root", "tag": "Crowd", "position": [1, 2, 3],
            "components": [{"type": "Probe", "count": 3, "title": "root", "numbers": [1, 2],
                "offset": [0.5, 0, 0], "range": {"low": 7}, "other": "Hand", "otherProbe": "Hand",
                "onPoke": [{"target": "Hand", "component": "Probe", "method": "Poke"},
                           {"target": "Hand", "component": "Probe", "method": "Name", "argument": "Hand/Finger"}],
                "mode": {"type": "ProbeMode", "level": 4,
                         "onPick": [{"target": "Hand", "component": "Probe", "method": "AddAmount", "argument": 5}]}}],
            "children": [{"name": "Hand", "position": [0, 1, 0], "components": [{"type": "Probe", "count": 1}],
                          "children": [{"name": "Finger", "active": false}]},
                         {"name": "Hat", "layer": 3}]})",
                                       "crowd.json");
        ASSERT_TRUE(tmpl) << ::testing::PrintToString(log.texts(LogLevel::Error));
        original = world.instantiate(*tmpl);
        ASSERT_TRUE(original);
        // Dropping whatever loading logged lets the tests check the exact messages that cloning
        // produces.
        log.clear();
    }
    // Dereferences without a check, so it may be used just on objects that carry a Probe: Root and
    // Hand do, Finger and Hat do not.
    static Probe& probe(SceneObject& o) { return *o.getComponent<Probe>(); }
    // The path is relative to the given root, and the same path on original and copy yields the
    // matching pair of objects. A path that finds nothing would dereference null.
    static SceneObject& at(SceneObject& root, const char* path) { return root.transform().find(path)->sceneObject(); }
};

}  // namespace

TEST_F(ObjectClones, TheCopyIsANewTreeWithTheOriginalsCurrentValues) {
    probe(*original).count = 42;  // changed after loading: the live value is copied
    probe(*original).pokes = 9;   // run-time state outside the registered fields is not
    at(*original, "Hand").transform().setLocalScale(glm::vec3(2.0f));

    SceneObject* copy = cloneObject(*original);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    EXPECT_NE(copy->id(), original->id());
    EXPECT_EQ(copy->name(), "Root");
    EXPECT_EQ(copy->tag(), "Crowd");
    // With default settings the copy gets no parent and keeps the original's position.
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
    ASSERT_EQ(copy->transform().childCount(), 2);
    EXPECT_EQ(at(*copy, "Hat").layer(), 3);
    EXPECT_EQ(at(*copy, "Hand").transform().localScale(), glm::vec3(2.0f));
    EXPECT_FALSE(at(*copy, "Hand/Finger").activeSelf());
    EXPECT_NE(&at(*copy, "Hand"), &at(*original, "Hand"));

    Probe& p = probe(*copy);
    EXPECT_EQ(p.count, 42);
    // The original's pokes were set to 9, so a zero shows that the copy's component was built anew
    // and filled from its registered fields, not copied as a whole.
    EXPECT_EQ(p.pokes, 0);
    EXPECT_EQ(p.title, "root");
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(p.offset, glm::vec3(0.5f, 0, 0));
    EXPECT_FLOAT_EQ(p.range.low, 7.0f);
    // The JSON sets only low, so high is Probe's own default of 4 on both sides.
    EXPECT_FLOAT_EQ(p.range.high, 4.0f);
    ASSERT_TRUE(p.mode);
    EXPECT_NE(p.mode.get(), probe(*original).mode.get()) << "a data object of its own";
    EXPECT_EQ(p.mode->level, 4);
    EXPECT_EQ(probe(at(*copy, "Hand")).count, 1);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts(LogLevel::Warning));
}

TEST_F(ObjectClones, ReferencesIntoTheSubtreePointAtTheCopyAndOthersAreKept) {
    // Hand's probe is given one reference that leaves the cloned subtree and one that points up to
    // its root. Whether a reference is remapped depends on its target lying inside the cloned
    // tree, not on whether it points up or down.
    probe(at(*original, "Hand")).other = outside;      // outside the subtree: kept
    probe(at(*original, "Hand")).otherProbe = &probe(*original);  // up to the root: remapped

    SceneObject* copy = cloneObject(*original);
    ASSERT_TRUE(copy);
    SceneObject& hand = at(*copy, "Hand");
    EXPECT_EQ(probe(*copy).other.get(), &hand);
    EXPECT_EQ(probe(*copy).otherProbe.get(), &probe(hand));
    EXPECT_EQ(probe(hand).other.get(), outside);
    EXPECT_EQ(probe(hand).otherProbe.get(), &probe(*copy));

    // The copy's hooks call the copy's objects, with the copy's object as argument, and the
    // original's still call the original's.
    probe(*copy).Fire();
    EXPECT_EQ(probe(hand).pokes, 1);
    EXPECT_EQ(probe(hand).lastNamed, &at(*copy, "Hand/Finger"));
    EXPECT_EQ(probe(at(*original, "Hand")).pokes, 0);
    // The hook inside the data object has to be remapped as well: its AddAmount of 5 must reach
    // the copy's Hand and leave the original's at 0.
    probe(*copy).mode->onPick.invoke();
    EXPECT_EQ(probe(hand).lastAmount, 5);
    EXPECT_EQ(probe(at(*original, "Hand")).lastAmount, 0);
    probe(*original).Fire();
    EXPECT_EQ(probe(at(*original, "Hand")).pokes, 1);
    // Firing the original raises its own Hand to 1, while the copy's Hand stays at the 1 it got
    // from the earlier Fire.
    EXPECT_EQ(probe(hand).pokes, 1);
}

TEST_F(ObjectClones, CopyAndOriginalChangeIndependently) {
    SceneObject* copy = cloneObject(*original);
    ASSERT_TRUE(copy);
    copy->transform().setPosition({9, 9, 9});
    probe(*copy).numbers.push_back(3);
    probe(*copy).mode->level = 8;
    at(*copy, "Hat").setActive(false);
    EXPECT_EQ(original->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(probe(*original).numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(probe(*original).mode->level, 4);
    EXPECT_TRUE(at(*original, "Hat").activeSelf());

    // A Ref reads as empty once its object is gone, so it can tell whether the copy was destroyed
    // too; the raw pointer could not.
    Ref<SceneObject> copyRef(copy);
    world.destroyImmediate(original);
    ASSERT_TRUE(copyRef) << "destroying the original leaves the copy";
    // If this reference still led to the original's Hand, it would read as missing now that the
    // original is destroyed.
    EXPECT_EQ(probe(*copy).other.get(), &at(*copy, "Hand"));
}

TEST_F(ObjectClones, ACopyPlacedInsideTheOriginalIsNotCopiedIntoItselfAndCanLeaveObjectsOut) {
    const glm::vec3 at3(4, 0, 0);
    CloneSettings settings;
    settings.parent = &original->transform();
    // The settings hold the address of at3 rather than its value, so at3 has to outlive both clone
    // calls that use these settings.
    settings.position = &at3;
    SceneObject* inside = cloneObject(*original, settings);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->transform().parent(), &original->transform());
    // The position is a world position: under a parent at (1, 2, 3) the copy still reads (4, 0,
    // 0).
    EXPECT_EQ(inside->transform().position(), at3);
    EXPECT_EQ(inside->transform().childCount(), 2) << "Hand and Hat, not itself";
    EXPECT_EQ(original->transform().childCount(), 3);

    // A second copy without the first one.
    settings.leaveOut = {inside};
    SceneObject* second = cloneObject(*original, settings);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->transform().childCount(), 2);
    EXPECT_EQ(original->transform().childCount(), 4);
}

TEST_F(ObjectClones, TheCopysComponentsStartAsNewOnesAndAnUnregisteredOneIsLeftOutWithAWarning) {
    SceneObject& source = world.createObject("Source");
    // Staying inactive while the components are added lets the label and the disabled flag be set
    // before any create hook runs.
    source.setActive(false);
    source.addComponent<coretest::Recorder>()->label = "rec";
    source.addComponent<Unlisted>();
    source.addComponent<Probe>()->setEnabled(false);
    source.setActive(true);
    // The source is started in this tick and its lines are then cleared, so a start line seen
    // later can come only from the copy.
    world.tick(0.02f);
    coretest::Recorder::journal().clear();

    SceneObject* copy = cloneObject(source);
    ASSERT_TRUE(copy);
    // Three components less the unregistered Unlisted. The clone still succeeds, with a warning in
    // place of the part left out.
    EXPECT_EQ(copy->components().size(), 2u);
    EXPECT_EQ(copy->getComponent<Unlisted>(), nullptr);
    ASSERT_TRUE(copy->getComponent<Probe>());
    EXPECT_FALSE(copy->getComponent<Probe>()->enabled());
    ASSERT_EQ(log.texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.texts(LogLevel::Warning)[0].find("Cloning /Source: its component"), std::string::npos);
    world.tick(0.02f);
    const auto& journal = coretest::Recorder::journal();
    ASSERT_GE(journal.size(), 3u);
    // Just the first three lines are compared, since the source's Recorder has the same label and
    // adds its own frame lines during the tick. Seeing "rec" already in the create line shows that
    // the copied label was in place before that hook ran.
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 3),
              (std::vector<std::string>{"rec.create", "rec.enable", "rec.start"}));
}

TEST_F(ObjectClones, AnObjectBeingDestroyedIsNotCloned) {
    // destroy only marks the object until the end of the frame, so original is still a valid
    // object to pass here. The clone is refused on that mark, with null and a single error.
    world.destroy(original);
    EXPECT_EQ(cloneObject(*original), nullptr);
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"Cannot clone /Root: it is being destroyed"}));
}

// Templates and scenes are compiled once and built from what was compiled: values are read
// once, copied into each copy, partly written values start from what the object already gets,
// references resolve in the copy, and a scene is refused whole before anything loaded is
// touched. Hook calls are bound when loaded.

#include <gtest/gtest.h>

#include "CoreTestTypes.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

using namespace engine;
using coretest::Probe;
using coretest::ReadCount;

namespace {
// Each test gets its own world, but registered types, content root, template cache and read
// counter are reached without it and carry over from test to test. SetUp therefore puts them in a
// known state first, and registers the types before any data naming them is compiled.
struct Prototypes : ::testing::Test {
    World world;
    void SetUp() override {
        coretest::registerTypes();
        setContentRoot(std::string(HAT_TEST_DATA_DIR) + "/data");
        Template::clearCache();
        // The tests below expect a count of exactly 1. Without this reset the result would depend
        // on which tests ran earlier in the same process.
        ReadCount::reads() = 0;
    }
    // The path is relative to `root` and does not include its name, as in "Ranged/Tip". Null means
    // either that no object lies at the path or that the object there has no Probe, so callers
    // assert the result before using it when a failure is plausible.
    Probe* probeAt(SceneObject& root, const char* path) {
        Transform* t = root.transform().find(path);
        return t ? t->sceneObject().getComponent<Probe>() : nullptr;
    }
};
}  // namespace

TEST_F(Prototypes, TemplateDataIsReadOnceHoweverManyCopiesAreMade) {
    auto tmpl = Template::fromText(R"({"name": "A", "components": [{"type": "Probe", "tally": 7}]})", "tally.json");
    ASSERT_TRUE(tmpl);
    // The one read happens while the text is compiled, before any copy exists. A read for each
    // copy would bring the count to 4 after the loop.
    EXPECT_EQ(ReadCount::reads(), 1);
    for (int i = 0; i < 3; ++i) {
        SceneObject* copy = world.instantiate(*tmpl);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->getComponent<Probe>()->tally.value, 7);
    }
    EXPECT_EQ(ReadCount::reads(), 1) << "a copy is built from the compiled template, not from its data";
}

TEST_F(Prototypes, EachCopyOwnsItsValues) {
    auto tmpl = Template::fromText(R"({"name": "A", "components": [{"type": "Probe",
        "title": "a title longer than any small-string buffer", "numbers": [1, 2, 3]}]})",
                                   "values.json");
    ASSERT_TRUE(tmpl);
    Probe* first = world.instantiate(*tmpl)->getComponent<Probe>();
    // The first copy is changed before the second is made. If copies shared storage with the
    // template, the 4 or the new title would show up in the second one. The title is long so that
    // its text lives on the heap, where a careless copy would share the buffer.
    first->numbers.push_back(4);
    first->title = "changed";
    Probe* second = world.instantiate(*tmpl)->getComponent<Probe>();
    EXPECT_EQ(second->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(second->title, "a title longer than any small-string buffer");
}

TEST_F(Prototypes, PartlyWrittenValuesKeepWhatTheObjectAlreadyHas) {
    // ranged.json writes only "low": the component's own default of "high" (4) stays. A "set"
    // on an instance writes only "high" on top of the template's values.
    auto ranged = Template::load("templates/ranged.json");
    ASSERT_TRUE(ranged);
    Probe* plain = world.instantiate(*ranged)->getComponent<Probe>();
    EXPECT_FLOAT_EQ(plain->range.low, 5.0f);
    EXPECT_FLOAT_EQ(plain->range.high, 4.0f);

    // The first entry gives no name, so its object takes the template's own name and is found as
    // "Ranged". The second entry is renamed and found as "Second". Both come from one compiled
    // template, so a "set" that wrote into the template instead of the copy would leak from one to
    // the other.
    auto outer = Template::fromText(R"({"name": "Outer", "children": [
        {"template": "templates/ranged.json", "set": {"Probe": {"range": {"high": 9}, "enabled": false}}},
        {"name": "Second", "template": "templates/ranged.json", "set": {"Probe": {"title": "second"}}}]})",
                                    "outer.json");
    ASSERT_TRUE(outer);
    SceneObject* copy = world.instantiate(*outer);
    Probe* set = probeAt(*copy, "Ranged");
    ASSERT_TRUE(set);
    // Values stack in three layers: the component's default range has high 4, the template writes
    // low 5, and the "set" writes high 9. The result is 5 and 9, and the title the template wrote
    // is untouched.
    EXPECT_FLOAT_EQ(set->range.low, 5.0f);
    EXPECT_FLOAT_EQ(set->range.high, 9.0f);
    EXPECT_FALSE(set->enabled());
    EXPECT_EQ(set->title, "ranged");
    Probe* second = probeAt(*copy, "Second");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title, "second");
    EXPECT_FLOAT_EQ(second->range.high, 4.0f) << "an override on one instance leaves the others alone";
    // Both instances hold a Tip that refers to the Probe above it. Comparing with `second` shows
    // that the reference was resolved for this instance and not for its sibling "Ranged".
    EXPECT_EQ(probeAt(*copy, "Second/Tip")->otherProbe.get(), second) << "the template's references stay in its copy";
}

TEST_F(Prototypes, SceneIsReadOnceAndBuiltFromWhatWasCompiled) {
    world.scenes().setBuildList({"scenes/assembled.json"});
    ASSERT_TRUE(world.scenes().loadSceneNow(0));
    // The scene is checked as a whole and then built, so a loader that went back to the data for
    // the second stage would count 2 here.
    EXPECT_EQ(ReadCount::reads(), 1) << "the scene's data is not read a second time to build it";
    SceneObject* holder = world.findByName("Holder");
    SceneObject* watcher = world.findByName("Watcher");
    ASSERT_TRUE(holder && watcher);
    Probe* ranged = probeAt(*holder, "Ranged");
    Probe* tip = probeAt(*holder, "Ranged/Tip");
    ASSERT_TRUE(ranged && tip);
    EXPECT_EQ(ranged->count, 2);
    EXPECT_FLOAT_EQ(ranged->range.high, 9.0f);
    EXPECT_FALSE(ranged->enabled());
    EXPECT_EQ(tip->otherProbe.get(), ranged);
    Probe* w = watcher->getComponent<Probe>();
    EXPECT_EQ(w->otherProbe.get(), tip) << "a scene refers into a template instance";
    EXPECT_EQ(w->other.get(), &ranged->sceneObject());
    // The scene's hook is aimed at an object that exists only once the template instance is built.
    // Firing it proves that hook targets resolve into instances just as the plain references above
    // do.
    w->Fire();
    EXPECT_EQ(tip->pokes, 1);
}

TEST_F(Prototypes, BrokenSceneIsRefusedWithLocatedErrorsAndTheLoadedSceneStays) {
    struct Case {
        const char* scene;
        const char* error;
    };
    const Case cases[] = {
        {"scenes/keep_yes.json", "scenes/keep_yes.json: /Root.keepAcrossLoads: expected true or false, found string"},
        {"scenes/wrong_ref.json", "scenes/wrong_ref.json: /Left:Probe.otherProbe: object \"/Plain\" has no Probe"},
        {"scenes/hook_component_number.json",
         "scenes/hook_component_number.json: /Left:Probe.onPoke[0].component: expected a component type name, found number"},
        // The data object is discarded with its hook's target still to resolve.
        {"scenes/mode_broken.json", "scenes/mode_broken.json: /Left:Probe.mode.level: expected an integer, found string"},
    };
    for (const Case& c : cases) {
        // The good scene is index 0 and the broken one index 1. Loading index 0 again on each pass
        // gives every case an intact scene to lose, whatever the case before it did.
        world.scenes().setBuildList({"scenes/second.json", c.scene});
        ASSERT_TRUE(world.scenes().loadSceneNow(0));
        // Capture begins after the good load, so the captured lines belong to the refused load
        // alone.
        LogCapture log;
        EXPECT_FALSE(world.scenes().loadSceneNow(1)) << c.scene;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error)) << c.scene << "\nfirst error: "
                                                            << (log.lines().empty() ? "" : log.lines().front().text);
        EXPECT_TRUE(world.findByName("Second")) << c.scene;
        // The object check shows that nothing was torn down, and the index check shows that the
        // manager did not switch to the refused scene either.
        EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 0) << c.scene;
    }
}

TEST_F(Prototypes, HookCallFollowsItsTargetsComponentsAndTheirOwnBindings) {
    auto tmpl = Template::fromText(R"({"name": "A",
        "components": [{"type": "Probe", "onPoke": [{"target": "B", "component": "Probe", "method": "Poke"}]}],
        "children": [{"name": "B", "components": [{"type": "Probe"}, {"type": "Probe"}]}]})",
                                   "follow.json");
    ASSERT_TRUE(tmpl);
    SceneObject* a = world.instantiate(*tmpl);
    Probe* source = a->getComponent<Probe>();
    SceneObject& b = a->transform().find("B")->sceneObject();
    // The raw pointers are good only until their components are destroyed. The second Probe is
    // therefore also held in a Ref, which is what the checks use after the first one is gone.
    std::vector<Probe*> targets = b.getComponents<Probe>();
    ASSERT_EQ(targets.size(), 2u);
    Ref<Probe> second(targets[1]);

    source->Fire();
    // With two matching components on the target, one Fire calls the first of them only. The
    // second is reached after the first has been destroyed, so the call looks up its component
    // again and does not cling to the one it found earlier.
    EXPECT_EQ(targets[0]->pokes, 1);
    world.destroyImmediate(targets[0]);
    source->Fire();
    EXPECT_EQ(second->pokes, 1) << "the call moves on to the next Probe of its target";
    world.destroyImmediate(second.get());
    source->Fire();  // nothing left to call: no crash

    auto loud = Template::fromText(R"({"name": "L",
        "components": [{"type": "Probe", "onPoke": [{"target": "C", "component": "Probe", "method": "Poke"}]}],
        "children": [{"name": "C", "components": [{"type": "LoudProbe"}]}]})",
                                   "loud.json");
    ASSERT_TRUE(loud);
    SceneObject* l = world.instantiate(*loud);
    l->getComponent<Probe>()->Fire();
    // The hook names "Probe" and the object carries only a LoudProbe, which also answers to
    // getComponent<Probe>(). One Fire gives 10 here and 1 on a plain Probe, so the method is
    // chosen by the component's actual type, not by the type named in the data.
    EXPECT_EQ(probeAt(*l, "C")->pokes, 10) << "the target's own binding of the method runs";
}

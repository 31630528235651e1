/*
 * Drives the path from JSON to live objects: a template is read from a content file or from inline
 * text, checked, then instantiated into a World where its references and hooks are exercised. Bad
 * data has to stop at the first half of that path, giving a null template, a logged error that
 * names the place, and an empty world. Good data is judged by its effect on Probe components after
 * instantiation. The fixture prepares the type registry, content root and template cache before
 * each test, because all three lie outside the World that a test owns.
 */
#include <gtest/gtest.h>

#include "CoreTestTypes.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;
using coretest::Probe;

namespace {
// googletest builds a new fixture object for each test, so world starts empty each time and goes
// away with the test. The registry, content root and template cache are reached through free or
// static functions instead, which is why SetUp has to put them in a known state.
struct DataLoading : ::testing::Test {
    World world;
    void SetUp() override {
        // Has to come before the first template is parsed: a component's "type" string is looked
        // up among the registered types, and an unregistered one is refused as an unknown
        // component type.
        coretest::registerTypes();
        setContentRoot(std::string(HAT_TEST_DATA_DIR) + "/data");
        // Clearing the cache makes a test read its content file under the root just set, rather
        // than receive a template that an earlier test in the same process left behind.
        Template::clearCache();
    }
    std::shared_ptr<const Template> fromText(const char* text, LogCapture& log) {
        (void)log;
        return Template::fromText(text, "inline.json");
    }
};
}  // namespace

TEST_F(DataLoading, TemplateCopiesReferToTheirOwnObjects) {
    auto tmpl = Template::load("templates/pair.json");
    ASSERT_TRUE(tmpl);
    // The copy's placement is given here as a position and a rotation; glm's quaternion
    // constructor takes w first, so (1, 0, 0, 0) is the identity. The second copy uses the
    // overload without a placement.
    SceneObject* a = world.instantiate(*tmpl, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    SceneObject* b = world.instantiate(*tmpl);
    ASSERT_TRUE(a && b);
    Probe* pa = a->getComponent<Probe>();
    Probe* pb = b->getComponent<Probe>();
    Transform* partnerA = a->transform().find("Partner");
    // Both copies come from one shared const template, so references must be resolved per copy.
    // Partner is looked up under a and under b separately: a reference wired once for the template
    // would send pa and pb to the same partner and fail one of the two checks.
    EXPECT_EQ(pa->otherProbe.get(), partnerA->sceneObject().getComponent<Probe>());
    EXPECT_EQ(pa->other.get(), &partnerA->sceneObject());
    EXPECT_EQ(pb->otherProbe.get(), b->transform().find("Partner")->sceneObject().getComponent<Probe>());
    EXPECT_EQ(partnerA->sceneObject().getComponent<Probe>()->other.get(), a) << "\"..\" is the parent";
    // The partner is expected one unit above its root. With the root moved to (5, 0, 0) and not
    // rotated, its position comes out as x = 5 and y = 1, which shows that position() includes the
    // parent's placement.
    EXPECT_FLOAT_EQ(partnerA->position().x, 5.0f);
    EXPECT_FLOAT_EQ(partnerA->position().y, 1.0f);
}

TEST_F(DataLoading, InstantiateAsAChildPlacesUnderTheParent) {
    auto tmpl = Template::load("templates/pair.json");
    SceneObject& holder = world.createObject("holder");
    // This overload takes the parent's Transform rather than a position, and the copy must hang
    // under it as soon as the call returns, with no tick between.
    SceneObject* copy = world.instantiate(*tmpl, &holder.transform());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform().parent(), &holder.transform());
    EXPECT_TRUE(copy->activeInHierarchy());
}

// Each row holds one mistake and the message it must give. The message starts with the source name
// passed to fromText, then the object's path from the root, then the component and field where
// there is one, so a content author can find the spot. A change to the wording or the path format
// has to be made in this table too.
TEST_F(DataLoading, BrokenDataIsRefusedWithFileObjectAndField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The numeric rows sit just outside what the fields can hold: 18446744073709551615 is 2^64 -
    // 1, too large for the integer count, while 1e300 and -1e39 are valid doubles beyond the float
    // limit of about 3.4e38. Indices count from zero, so the "2" in [1, "2"] is reported as
    // numbers[1]. Faults inside a nested data object extend the path, as in mode.level and
    // mode.onPick[0].
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Probe", "count": "x"}]})",
         "inline.json: /A:Probe.count: expected an integer, found string"},
        {R"({"name": "A", "components": [{"type": "Probe", "numbers": [1, "2"]}]})",
         "inline.json: /A:Probe.numbers[1]: expected an integer, found string"},
        {R"({"name": "A", "components": [{"type": "Probe", "count": 18446744073709551615}]})",
         "inline.json: /A:Probe.count: integer 18446744073709551615 is out of range"},
        {R"({"name": "A", "components": [{"type": "Probe", "speed": 1e300}]})",
         "inline.json: /A:Probe.speed: expected a number within float range, found 1e+300"},
        {R"({"name": "A", "components": [{"type": "Probe", "offset": [0, -1e39, 0]}]})",
         "inline.json: /A:Probe.offset: expected [x, y, z] within float range, found -1e+39"},
        {R"({"name": "A", "components": [{"type": "Probe", "colour": 1}]})",
         "inline.json: /A:Probe.colour: unknown field of Probe"},
        {R"({"name": "A", "components": [{"type": "Nope"}]})",
         "inline.json: /A.components[0].type: unknown component type \"Nope\""},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "other": "/A/C"}]}]})",
         "inline.json: /A/B:Probe.other: no object at path \"/A/C\""},
        {R"({"name": "A", "components": [{"type": "Probe", "otherProbe": "/A/B"}], "children": [{"name": "B"}]})",
         "inline.json: /A:Probe.otherProbe: object \"/A/B\" has no Probe"},
        {R"({"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "/A", "component": "Probe", "method": "Nope"}]}]})",
         "inline.json: /A:Probe.onPoke[0]: Probe has no method \"Nope\" callable from data"},
        {R"({"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "/A", "component": "Probe", "method": "AddAmount"}]}]})",
         "inline.json: /A:Probe.onPoke[0]: \"argument\" must be an integer for AddAmount"},
        {R"({"name": "A", "layer": "Nowhere"})", "inline.json: /A.layer: unknown layer \"Nowhere\""},
        {R"({"name": "A", "colour": 3})", "inline.json: /A.colour: unknown key"},
        {R"({"components": []})", "inline.json: /.name: every object needs a \"name\" string"},
        {R"({"name": "A", "components": [{"type": "Probe", "spawn": "../outside.json"}]})",
         "inline.json: /A:Probe.spawn: template \"../outside.json\" could not be loaded"},
        {R"({"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "/A", "component": 5, "method": "Poke"}]}]})",
         "inline.json: /A:Probe.onPoke[0].component: expected a component type name, found number"},
        {R"({"name": "A", "components": [{"type": "Probe", "mode": {"type": "ProbeMode", "level": "x",
            "onPick": [{"target": "/A", "component": "Probe", "method": "Poke"}]}}]})",
         "inline.json: /A:Probe.mode.level: expected an integer, found string"},
        {R"({"name": "A", "components": [{"type": "Probe", "mode": {"type": "ProbeMode",
            "onPick": [{"target": "/A/B", "component": "Probe", "method": "Poke"}]}}], "children": [{"name": "B"}]})",
         "inline.json: /A:Probe.mode.onPick[0]: object \"/A/B\" has no Probe"},
        {R"({"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "/A", "method": "SetActive", "argument": 1}]}]})",
         "inline.json: /A:Probe.onPoke[0]: \"argument\" must be a bool for SetActive"},
        {R"({"name": "A", "components": [{"type": "Probe", "enabled": "yes"}]})",
         "inline.json: /A:Probe.enabled: expected true or false, found string"},
    };
    for (const Case& c : cases) {
        // A capture for each case keeps an error logged by an earlier row from satisfying a later
        // one.
        LogCapture log;
        EXPECT_EQ(Template::fromText(c.json, "inline.json"), nullptr) << c.json;
        // On failure the first captured line is printed beside the JSON; the empty check is needed
        // because front() on an empty vector is undefined behaviour.
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error)) << c.json << "\nfirst error: "
                                                            << (log.lines().empty() ? "" : log.lines().front().text);
    }
    // Nothing in this test calls instantiate, so an object counted here could only have been made
    // while a template was being parsed or checked.
    EXPECT_EQ(world.objectCount(), 0u) << "nothing of a refused template stays in the world";
}

TEST_F(DataLoading, NotJsonAndSelfNestingTemplatesAreRefused) {
    LogCapture log;
    EXPECT_EQ(Template::fromText("{ nope", "bad.json"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "bad.json: not valid JSON"));
    // A template that contains itself would expand without end, so load has to notice the cycle
    // and return null instead of recursing.
    EXPECT_EQ(Template::load("templates/selfnest.json"), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
}

// The root's onPoke holds four bound calls covering an integer argument, a string argument, no
// argument, and a call on the object itself. That last one has no "component" key, since SetActive
// belongs to the scene object and not to one of its components.
TEST_F(DataLoading, HooksBoundInDataCallMethodsWithTheirArgument) {
    auto tmpl = Template::fromText(R"({"name": "A",
        "components": [{"type": "Probe", "onPoke": [
            {"target": "/A/B", "component": "Probe", "method": "AddAmount", "argument": 7},
            {"target": "/A/B", "component": "Probe", "method": "Retitle", "argument": "a title long enough to need the heap"},
            {"target": "/A/B", "component": "Probe", "method": "Poke"},
            {"target": "/A/B/Off", "method": "SetActive", "argument": true}]}],
        "children": [{"name": "B", "components": [{"type": "Probe"}], "children": [{"name": "Off", "active": false}]}]})",
                                   "hooks.json");
    ASSERT_TRUE(tmpl);
    SceneObject* a = world.instantiate(*tmpl);
    Probe* target = a->transform().find("B")->sceneObject().getComponent<Probe>();
    int listened = 0;
    // A listener added at run time shares the hook with the calls bound in data, so a single Fire
    // has to run both kinds.
    a->getComponent<Probe>()->onPoke.addListener([&] { ++listened; });
    a->getComponent<Probe>()->Fire();
    EXPECT_EQ(target->lastAmount, 7);
    // The title is longer than the usual small-string buffers, so its characters live on the heap.
    // The parameter is a reference, so the string has to stay alive until the call returns.
    EXPECT_EQ(target->lastTitle, "a title long enough to need the heap") << "a const reference parameter";
    EXPECT_EQ(target->pokes, 1);
    EXPECT_EQ(listened, 1);
    // Off starts with "active": false, so reading true here proves that the bound SetActive ran
    // and received its argument.
    EXPECT_TRUE(a->transform().find("B/Off")->sceneObject().activeSelf());
}

TEST_F(DataLoading, AHookArgumentCanBeTheAnswerOfAnotherCallAskedAtEachInvocation) {
    auto tmpl = Template::fromText(R"({"name": "A",
        "components": [{"type": "Probe", "other": "/A/C", "onPoke": [
            {"target": "/A/B", "component": "Probe", "method": "AddAmount",
             "argument": {"resultOf": {"target": "/A/S", "component": "Probe", "method": "Count"}}},
            {"target": "/A/B", "component": "Probe", "method": "Name",
             "argument": {"resultOf": {"target": "/A", "component": "Probe", "method": "Other"}}}]}],
        "children": [{"name": "B", "components": [{"type": "Probe"}]}, {"name": "C"},
                     {"name": "S", "components": [{"type": "Probe", "count": 3}]}]})",
                                   "answers.json");
    ASSERT_TRUE(tmpl);
    // Two copies: each asks its own source.
    SceneObject* first = world.instantiate(*tmpl);
    SceneObject* second = world.instantiate(*tmpl);
    // Both copies exist before either fires, which makes a shared source visible. The first pass
    // leaves its own S at 4; if the second copy asked that S, its callee would reach 4 + 4 = 8
    // instead of 3 + 4 = 7.
    for (SceneObject* a : {first, second}) {
        Probe* asker = a->getComponent<Probe>();
        Probe* source = a->transform().find("S")->sceneObject().getComponent<Probe>();
        Probe* callee = a->transform().find("B")->sceneObject().getComponent<Probe>();
        asker->Fire();
        source->count = 4;
        asker->Fire();
        // AddAmount adds to lastAmount rather than replacing it: 0 + 3 = 3 after the first Fire,
        // then 3 + 4 = 7 once the source's count is changed. An answer stored at load time would
        // give 6.
        EXPECT_EQ(callee->lastAmount, 3 + 4) << "the answer is asked again at each invocation";
        EXPECT_EQ(callee->lastNamed, &a->transform().find("C")->sceneObject()) << "an object answers as itself";
    }
    // A source that is gone skips the call, as a call whose target is gone is skipped.
    Probe* callee = first->transform().find("B")->sceneObject().getComponent<Probe>();
    // This removes just the Probe and leaves object S in place, so the bound source is a missing
    // component on a living object.
    world.destroyImmediate(first->transform().find("S")->sceneObject().getComponent<Probe>());
    first->getComponent<Probe>()->Fire();
    // The total stays at 7 from the two earlier calls; passing on the last answer, 4, would have
    // made it 11.
    EXPECT_EQ(callee->lastAmount, 7);
}

TEST_F(DataLoading, AnArgumentFromACallThatAnswersNothingOrTheWrongKindIsRefused) {
    // Several different mistakes in the argument's shape share this one message: a missing method,
    // an argument nested inside the source call, and an object without "resultOf". The literals
    // join into a single string.
    constexpr const char* kShape =
        "inline.json: /A:Probe.onPoke[0]: \"argument\" must be a value or {\"resultOf\": {\"target\": path, "
        "\"component\": type, \"method\": name}} with no argument of its own";
    struct Case {
        const char* argument;
        const char* error;
    };
    // The rows pair AddAmount, which takes an integer, with sources that cannot supply one. A
    // source's answer type is therefore checked while the template loads, before the hook is ever
    // invoked.
    const Case cases[] = {
        {R"({"resultOf": {"target": "/A", "component": "Probe", "method": "Poke"}})",
         "inline.json: /A:Probe.onPoke[0]: Probe.Poke answers nothing, so it cannot give AddAmount its argument"},
        {R"({"resultOf": {"target": "/A", "component": "Probe", "method": "Other"}})",
         "inline.json: /A:Probe.onPoke[0]: Probe.Other answers an object path but AddAmount takes an integer"},
        {R"({"resultOf": {"target": "/A", "component": "Probe"}})", kShape},
        {R"({"resultOf": {"target": "/A", "component": "Probe", "method": "Count", "argument": 2}})", kShape},
        {R"({"resultOf": {"target": "/A/Nope", "component": "Probe", "method": "Count"}})",
         "inline.json: /A:Probe.onPoke[0]: no object at path \"/A/Nope\""},
        {R"({"resultOf": {"target": "/A", "component": "Probe", "method": "Nope"}})",
         "inline.json: /A:Probe.onPoke[0]: Probe has no method \"Nope\" callable from data"},
        {R"({"value": 3})", kShape},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The argument is spliced into a fixed template. The closing text ends, in order, the hook
        // entry, the onPoke array, the component, the components array and the root object, so a
        // row supplies just a complete JSON value.
        const std::string text = std::string(R"({"name": "A", "components": [{"type": "Probe", "onPoke": [
            {"target": "/A", "component": "Probe", "method": "AddAmount", "argument": )") + c.argument + "}]}]}";
        EXPECT_EQ(Template::fromText(text, "inline.json"), nullptr) << c.argument;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error)) << c.argument << "\nfirst error: "
                                                            << (log.lines().empty() ? "" : log.lines().front().text);
    }
}

TEST_F(DataLoading, BroadcastReachesEveryComponentWithTheMethod) {
    auto* p1 = world.createObject("a").addComponent<Probe>();
    auto* p2 = world.createObject("b").addComponent<Probe>();
    world.createObject("c").addComponent<coretest::Recorder>();
    SceneObject& off = world.createObject("off");
    auto* p3 = off.addComponent<Probe>();
    // The Probe is added while the object is still active and the object is switched off
    // afterwards, so it is the object's state at the time of the broadcast that counts.
    off.setActive(false);
    // The result is the number of components reached: the probes on a and b. The Recorder on c and
    // the probe on the inactive object add nothing.
    EXPECT_EQ(world.broadcast("GameStart"), 2);
    EXPECT_EQ(p1->pokes + p2->pokes, 2);
    EXPECT_EQ(p3->pokes, 0);
}

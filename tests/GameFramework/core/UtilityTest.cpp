/*
 * Checks the helpers of the utility namespace: pure functions run through tables of inputs and
 * expected results, the others against a World built inside the test. Several helpers take no
 * world argument, yet find objects, random numbers and the UI raycaster in the world the test has
 * just created, so that World has to exist before they are called. Messages are checked through a
 * LogCapture, which is created or cleared just before the calls whose output counts.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/EventHookHolder.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "GameFramework/Utility/FlowHelpers.h"
#include "GameFramework/Utility/GameObjectExtensions.h"
#include "GameFramework/Utility/ListExtensions.h"
#include "GameFramework/Utility/ObjectExtensions.h"
#include "GameFramework/Utility/Ranges.h"
#include "GameFramework/Utility/ThreadSafeRandom.h"
#include "GameFramework/Utility/Utils.h"
#include "GameTypes.h"

using namespace engine;
using namespace GameFramework::Utility;

TEST(MapToRange, MapsClampsAndMirrors) {
    struct Case {
        float in, inStart, inEnd, outStart, outEnd, expected;
    };
    // Inputs outside the input range clamp to the nearer end, and an output range may run
    // downwards: 2 in 0..10 mapped to 1..0 gives 1 - 0.2 = 0.8. An input range of zero width
    // (5..5) has nothing to divide by and yields the output start, 2 or 9 here.
    const Case cases[] = {
        {5, 0, 10, 0, 1, 0.5f},  {15, 0, 10, 0, 1, 1.0f},  {-5, 0, 10, 0, 1, 0.0f}, {5, 0, 10, 1, 0, 0.5f},
        {2, 0, 10, 1, 0, 0.8f},  {20, 0, 10, 1, 0, 0.0f},  {3, 0, 10, 4, 4, 4.0f},  {7, 5, 5, 2, 9, 2.0f},
        {7, 5, 5, 9, 2, 9.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Utils::MapToRange(c.in, c.inStart, c.inEnd, c.outStart, c.outEnd), c.expected, 1e-5f)
            << c.in << " [" << c.inStart << "," << c.inEnd << "] -> [" << c.outStart << "," << c.outEnd << "]";
}

TEST(NicifyNumber, FormatsWithSuffixes) {
    struct Case {
        double number;
        const char* text;
    };
    // The scaled value is rounded to a whole number, halves upwards: 1450 is 1.45k and reads 1k,
    // 1680 reads 2k, 2.5 billion reads 3B. Rounding can also carry into the next suffix: 999999
    // would round to 1000k and must read 1M instead.
    const Case cases[] = {
        {0, "0"},          {999, "999"},        {1000, "1k"},         {1450, "1k"},        {1680, "2k"},
        {12345, "12k"},    {1000000, "1M"},     {999999, "1M"},       {2500000000.0, "3B"}, {1e12, "1T"},
        {1e15, "1aa"},     {1.5e15, "2aa"},     {12.7, "13"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::NicifyNumber(c.number), c.text) << c.number;
    // The last two characters alone are compared, so the digits in front of the suffix are left
    // open for such a large number.
    EXPECT_EQ(Utils::NicifyNumber(1e200).substr(Utils::NicifyNumber(1e200).size() - 2), "bz");
}

TEST(Ranges, AreInclusiveAndInvertedRangesHoldNothing) {
    EXPECT_TRUE(FloatRange::InRange(2, 2, 2));
    EXPECT_FALSE(FloatRange::InRange(1, 3, 2));
    // 2.5 lies between the two bounds, so a check that sorted them would accept it. With the lower
    // bound 3 above the upper bound 2 no value passes.
    EXPECT_FALSE(FloatRange::InRange(2.5f, 3, 2));
    EXPECT_TRUE(IntRange(1, 3).InRange(3));
    EXPECT_FALSE(IntRange(1, 3).InRange(4));
}

TEST(GameObjectExtensions, DirectChildWinsOverADeeperMatch) {
    World world;
    SceneObject& root = world.createObject("root");
    SceneObject& first = world.createObject("first", &root.transform());
    SceneObject& deepHat = world.createObject("Hat", &first.transform());
    SceneObject& directHat = world.createObject("Hat", &root.transform());
    // A plain depth-first walk would meet deepHat first, through the child created earlier.
    // Getting directHat shows that direct children are compared before any of them is searched.
    EXPECT_EQ(GameObjectExtensions::FindFirstChildWithName(&root, "Hat", true), &directHat);
    EXPECT_EQ(GameObjectExtensions::FindFirstChildWithName(&first, "Hat", false), &deepHat);
    EXPECT_EQ(GameObjectExtensions::FindFirstChildWithName(nullptr, "Hat", true), nullptr);
    deepHat.setTag("T");
    directHat.setTag("T");
    SceneObject& deeper = world.createObject("x", &deepHat.transform());
    deeper.setTag("T");
    const auto all = GameObjectExtensions::FindAllChildrenWithTag(&root, "T", true);
    // The same order holds for the full list: direct matches first, then those below. deeper sits
    // under deepHat, so a match does not end the search beneath it.
    EXPECT_EQ(all, (std::vector<SceneObject*>{&directHat, &deepHat, &deeper}));
    EXPECT_TRUE(GameObjectExtensions::FindAllChildrenWithTag(&root, "", true).empty());
    EXPECT_EQ(GameObjectExtensions::FindFirstChildWithTag(&root, "T", false), &directHat);
}

TEST(ListExtensions, ShuffleKeepsTheElementsAndFollowsTheSeed) {
    World world;
    std::vector<int> empty, one{7};
    // Lists of zero and one element have nothing to swap and must come back unchanged.
    ListExtensions::Shuffle(empty);
    ListExtensions::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = ListExtensions::ShallowCopy(a);
    world.random().setSeed(9);
    ListExtensions::Shuffle(a);
    // Shuffle draws from the world's generator. Without setting the seed again, b would continue
    // the sequence where a left off and end in a different order.
    world.random().setSeed(9);
    ListExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

namespace {
// Holds one field for each kind of reference the checker handles: a single object, a list and a
// shared template.
class Checked : public Component {
public:
    Ref<SceneObject> target;
    std::vector<Ref<SceneObject>> spots;
    std::shared_ptr<const Template> optional;
};

// Answers each raycast with the list the test put in under, replacing whatever hits held, so no
// real pointer or widget layout is needed.
class FakeUiRaycaster : public UiRaycaster {
public:
    std::vector<SceneObject*> under;
    void raycastAtPointer(std::vector<SceneObject*>& hits) override { hits = under; }
};
}  // namespace

TEST(ReferenceChecker, ReportsUnsetReferencesAndListEntriesByIndex) {
    World world;
    auto& r = TypeRegistry::instance();
    auto builder = r.component<Checked>("CheckedComponent");
    ObjectExtenstions::RegisterCheckedField(builder, "target", &Checked::target);
    ObjectExtenstions::RegisterCheckedField(builder, "spots", &Checked::spots);
    // The attribute's true marks the field as optional: left unset, it is logged as a warning and
    // not as an error.
    ObjectExtenstions::RegisterCheckedField(builder, "optional", &Checked::optional, EvaluateReferenceAttribute(true));

    SceneObject& o = world.createObject("Manager");
    auto* c = o.addComponent<Checked>();
    SceneObject& spot = world.createObject("spot");
    // target and optional stay unset. The gap in the middle of the list has to be reported by its
    // zero-based index, as spots[1].
    c->spots = {Ref<SceneObject>(spot), Ref<SceneObject>(), Ref<SceneObject>(spot)};
    LogCapture log;
    ObjectExtenstions::EvaluateAllEvaluateReferenceVariables(*c, " in Manager");
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"target is not set in Manager! in Manager", "spots[1] is not set in Manager! in Manager"}));
    EXPECT_EQ(log.texts(LogLevel::Warning), (std::vector<std::string>{"optional is not set in Manager! in Manager"}));

    log.clear();
    c->spots.clear();
    // An empty list has no entry to name, so the list itself gets a single message, ending in the
    // suffix passed in.
    ObjectExtenstions::EvaluateReference(*c, c->spots, "spots", "!", false);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find(" has no elements! !"), std::string::npos);
    EXPECT_TRUE(ObjectExtenstions::IsGenericList(c->spots));
    EXPECT_FALSE(ObjectExtenstions::IsGenericList(c->target));
}

TEST(Utils, FindInLevelAndPointerOverUI) {
    World world;
    RegisterAllTypes(TypeRegistry::instance());
    SceneObject& holder = world.createObject("Holder");
    holder.setTag("UIManager");
    auto* hook = holder.addComponent<EventHookHolder>();
    // The object is named Holder, so it can be found by its tag alone.
    EXPECT_EQ(Utils::FindInLevel<EventHookHolder>("UIManager", true), hook);
    LogCapture log;
    EXPECT_EQ(Utils::FindInLevel<EventHookHolder>("Missing", true), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "EventHookHolder not found in Level!"));
    // With false a failed search stays silent, and the log still holds the one line from the
    // search before.
    EXPECT_EQ(Utils::FindInLevel<EventHookHolder>("Missing", false), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);

    EXPECT_FALSE(Utils::IsPointerOverUI()) << "no UI layer registered";
    FakeUiRaycaster raycaster;
    world.setUiRaycaster(&raycaster);
    SceneObject& widget = world.createObject("Widget");
    // A hit alone is not enough: the object hit must also be on the UI layer, which the next steps
    // check before and after moving the widget there.
    raycaster.under = {&widget};
    EXPECT_FALSE(Utils::IsPointerOverUI()) << "the hit is not on the UI layer";
    widget.setLayer(layers::kUI);
    EXPECT_TRUE(Utils::IsPointerOverUI());
    // The raycaster is declared after the world and so destroyed before it. Clearing the pointer
    // keeps the world from holding a dangling one.
    world.setUiRaycaster(nullptr);
}

TEST(FlowHelpers, RunTheRightHolder) {
    World world;
    auto* yes = world.createObject("yes").addComponent<EventHookHolder>();
    auto* no = world.createObject("no").addComponent<EventHookHolder>();
    int yesCount = 0, noCount = 0;
    yes->hook.addListener([&] { ++yesCount; });
    no->hook.addListener([&] { ++noCount; });
    FlowHelpers::ExecuteIfTrue(true, yes);
    FlowHelpers::ExecuteIfTrue(false, yes);
    FlowHelpers::ExecuteIfFalse(false, no);
    FlowHelpers::ConditionalExecute(true, yes, no);
    FlowHelpers::ConditionalExecute(false, yes, no);
    // A null holder is skipped, so this call and the next add to neither count. Each hook runs
    // twice: once from its single-sided helper, once from ConditionalExecute.
    FlowHelpers::ConditionalExecute(false, yes, nullptr);
    FlowHelpers::ExecuteIfTrue(true, nullptr);
    EXPECT_EQ(yesCount, 2);
    EXPECT_EQ(noCount, 2);
    EXPECT_TRUE(FlowHelpers::Invert(false));
    EXPECT_FLOAT_EQ(FlowHelpers::Div(3, 4), 0.75f);
}

TEST(ThreadSafeRandom, AWorldOnAnyThreadDrawsFromItsOwnSeededGenerator) {
    // The same seed on two threads, one after the other: the same draws, from the worlds' own
    // generators rather than each thread's clock-seeded one.
    std::vector<int> draws[2];
    for (auto& d : draws) {
        // Each thread is joined before the next starts, so the worlds do not overlap and the
        // vector needs no lock.
        std::thread([&d] {
            engine::World world;
            world.random().setSeed(42);
            EXPECT_EQ(&GameFramework::Utility::ThreadSafeRandom::ThisThreadsRandom(), &world.random());
            for (int i = 0; i < 8; ++i) d.push_back(GameFramework::Utility::ThreadSafeRandom::ThisThreadsRandom().range(0, 1000));
        }).join();
    }
    EXPECT_EQ(draws[0], draws[1]);
}

/*
 * Pins down the rules of the economy stack: where items sit, what a push accepts, when the limit
 * may change, how items are found by kind or removed by position, and what gets drawn. Stacks and
 * items come from the fixture's helpers, and expected heights are sums of the item sizes below.
 * Refusals are told apart by the log, because some are silent and others report an error. The
 * drawing test ticks the world and reads the render system's list for that frame.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/render/RenderSystem.h"

#include "StacksFixture.h"

using namespace engine;
using stackstest::MakeItem;
using stackstest::MakePlank;
using stackstest::StacksWorld;

TEST_F(StacksWorld, ItemsPileUpAlongWorldYBySummedSizesWhateverTheStacksTurn) {
    const glm::vec3 origin(2.0f, 1.0f, -3.0f);
    Stack& stack = MakeStack("Back", origin, 5);
    // A quarter turn about X would lay the stack's own Y axis along world Z; the pile must still
    // rise along world Y.
    stack.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));  // lying on its side
    const float sizes[] = {0.5f, 1.0f, 0.25f};
    for (float size : sizes) ASSERT_TRUE(stack.Push(MakeItem("Box", size)));

    // The items start at 0, 0.5 and 1.5 above the origin and the top is at 1.75. These sums are
    // exact in binary, so plain equality works.
    float below = 0.0f;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stack.GetItemPosition(i), origin + glm::vec3(0.0f, below, 0.0f)) << "item " << i;
        below += sizes[i];
    }
    EXPECT_EQ(stack.TopLocation(), origin + glm::vec3(0.0f, 1.75f, 0.0f));
    EXPECT_EQ(stack.GetItemPosition(7), stack.TopLocation()) << "past the top: the whole pile is below";

    // The top follows a carrier that walks away with the pile.
    stack.transform().setPosition(origin + glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(stack.TopLocation(), origin + glm::vec3(5.0f, 1.75f, 0.0f));

    // The last push comes off first: 1.75 - 0.25 leaves a top of 1.5.
    EXPECT_EQ(stack.Pop()->itemStackSize, 0.25f);
    EXPECT_EQ(stack.TopLocation().y, origin.y + 1.5f);
    stack.Clear();
    EXPECT_TRUE(stack.Empty());
    EXPECT_EQ(stack.TopLocation(), stack.transform().position());
}

TEST_F(StacksWorld, CapacityAndAcceptanceDecideEveryPush) {
    StackableItemRef wood = MakeItem("Wood"), stone = MakeItem("Stone");
    // In the wood-only row the second Wood is refused although its name matches, because
    // acceptance compares the asset itself. Counting and finding by kind go by class instead.
    struct Case {
        const char* name;
        int limit;
        std::vector<StackableItemRef> accepted;
        std::vector<StackableItemRef> pushes;
        std::vector<bool> results;
    } cases[] = {
        {"limit 3, accepts all", 3, {}, {wood, stone, wood, wood}, {true, true, true, false}},
        {"accepts wood only", 3, {wood}, {stone, wood, MakeItem("Wood")}, {false, true, false}},
        {"limit 0", 0, {}, {wood}, {false}},
    };
    for (const Case& c : cases) {
        Stack& stack = MakeStack(c.name, glm::vec3(0.0f), [&](Stack& s) {
            s.stackLimit = c.limit;
            s.stackAcceptablesData = c.accepted;
        });
        int expectedCount = 0;
        for (size_t i = 0; i < c.pushes.size(); ++i) {
            EXPECT_EQ(stack.Push(c.pushes[i]), c.results[i]) << c.name << ", push " << i;
            expectedCount += c.results[i] ? 1 : 0;
        }
        EXPECT_EQ(stack.Count(), expectedCount) << c.name;
        // MakeItem's default size is 1, so the height of the pile equals its count.
        EXPECT_EQ(stack.TopLocation().y, static_cast<float>(expectedCount)) << c.name;
        EXPECT_EQ(stack.HasSpace(), expectedCount < c.limit) << c.name;
    }
    EXPECT_TRUE(Errors().empty()) << "a push that does not fit says nothing";
    // A null item is a caller's mistake and is logged with the stack's name, unlike a valid item
    // that merely does not fit.
    Stack& any = MakeStack("Any", glm::vec3(0.0f), 3);
    EXPECT_FALSE(any.Push(nullptr));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot push an invalid item onto stack Any!"});
}

TEST_F(StacksWorld, InitialItemsArePushedInOrderAndWhatDoesNotFitIsDropped) {
    StackableItemRef wood = MakeItem("Wood", 0.5f), stone = MakeItem("Stone", 2.0f);
    Stack& stack = MakeStack("Pallet", glm::vec3(0.0f), [&](Stack& s) {
        s.stackLimit = 3;
        // Four items are offered to three places: both woods and one stone go in, the second stone
        // is dropped, and the height is 0.5 + 0.5 + 2 = 3.
        s.stackInitializationData.stackItems = {NumberedStackableItem(wood, 2), NumberedStackableItem(stone, 2)};
    });
    ASSERT_EQ(stack.Count(), 3);
    EXPECT_EQ(stack.Item(0), wood);
    EXPECT_EQ(stack.Item(1), wood);
    EXPECT_EQ(stack.Item(2), stone);
    // One position past the top gives null instead of reading outside the pile.
    EXPECT_EQ(stack.Item(3), nullptr);
    EXPECT_EQ(stack.TopLocation().y, 3.0f);
}

TEST_F(StacksWorld, PopAndPeekOnAnEmptyStackReportAndReturnNothing) {
    Stack& stack = MakeStack("Hands", glm::vec3(0.0f), 2);
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Peek(), nullptr);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Nothing to pop from stack Hands!", "Nothing to peek in stack Hands!"}));
    EXPECT_EQ(stack.TopLocation(), glm::vec3(0.0f));
}

TEST_F(StacksWorld, TheLimitGrowsOnlyAboveTheCountAndNeverOnceFrozen) {
    const std::string refused =
        "Cannot decrease stack limit to new stack limit when currently stacked items more new stack limit.";
    // Each stack has limit 3 and holds two items. A new limit equal to the count, 2, is refused
    // with an error just as 1 is, and 4 is accepted. Once frozen, both 2 and 9 are ignored without
    // a message.
    struct Case {
        int newLimit;
        bool frozen;
        int expectedLimit;
        bool logged;
    } cases[] = {{2, false, 3, true}, {1, false, 3, true}, {4, false, 4, false}, {2, true, 3, false}, {9, true, 3, false}};
    for (const Case& c : cases) {
        // The check counts messages, so those of the previous row have to go first.
        log.clear();
        Stack& stack = MakeStack("Shelf", glm::vec3(0.0f), 3);
        stack.Push(MakeItem("A"));
        stack.Push(MakeItem("B"));
        if (c.frozen) stack.SetForbidStackLimitChange(true);
        stack.SetStackLimit(c.newLimit);
        EXPECT_EQ(stack.StackLimit(), c.expectedLimit) << "new limit " << c.newLimit << (c.frozen ? ", frozen" : "");
        EXPECT_EQ(log.count(LogLevel::Error, refused), c.logged ? 1 : 0) << "new limit " << c.newLimit;
    }

    Stack& stack = MakeStack("Crate", glm::vec3(0.0f), 1);
    stack.IncrementStackLimit();
    EXPECT_EQ(stack.StackLimit(), 2);
    log.clear();
    // The setting can be written once. False uses up that one write, so the later true is rejected
    // with an error and the limit can still grow from 2 to 3.
    stack.SetForbidStackLimitChange(false);
    stack.SetForbidStackLimitChange(true);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot reset this property"});
    EXPECT_EQ(stack.ForbidStackLimitChange(), std::optional<bool>(false));
    stack.IncrementStackLimit();
    EXPECT_EQ(stack.StackLimit(), 3) << "the first write, false, keeps the limit changeable";
}

TEST_F(StacksWorld, KindsAreTheDescriptionsClassNotTheAsset) {
    StackableItemRef wood = MakeItem("Wood"), stone = MakeItem("Stone", 0.5f);
    StackableItemRef oak = MakePlank("Oak", 0.25f), pine = MakePlank("Pine", 0.25f);
    Stack& stack = MakeStack("Cart", glm::vec3(1.0f, 0.0f, 0.0f), 10);
    for (const StackableItemRef& item : {wood, oak, stone, pine, wood}) stack.Push(item);
    // sizes 1, 0.25, 0.5, 0.25, 1: item heights 0, 1, 1.25, 1.75, 2; top 3

    EXPECT_EQ(stack.GetCountOfItem(wood.get()), 3) << "wood and stone are the same class";
    EXPECT_EQ(stack.GetCountOfItem(stone.get()), 3);
    // Only the two planks count here, and they were left out of the wood count above: 3 + 2 makes
    // the five items pushed.
    EXPECT_EQ(stack.GetCountOfItem(oak.get()), 2);
    EXPECT_TRUE(stack.HasItem(pine.get()));
    EXPECT_FALSE(stack.HasItem(nullptr));

    // Both outputs start with values no result below uses, so a call that failed to write them
    // would show.
    glm::vec3 position(-1.0f);
    glm::quat rotation(0.0f, 1.0f, 0.0f, 0.0f);
    stack.transform().setRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    // Asking with oak returns pine: both are planks, and the search takes the highest match, at
    // position 3 and height 1.75.
    StackableItemRef taken = stack.PopItemOfType(oak.get(), position, rotation);
    EXPECT_EQ(taken, pine) << "the highest of the kind";
    EXPECT_EQ(position, glm::vec3(1.0f, 1.75f, 0.0f));
    EXPECT_EQ(rotation, stack.StackRotation());
    EXPECT_EQ(stack.Count(), 4);
    // The upper wood drops from position 4 to 3 and from height 2 to 1.75, and the top from 3 to
    // 2.75.
    EXPECT_EQ(stack.Item(3), wood);
    EXPECT_EQ(stack.GetItemPosition(3), glm::vec3(1.0f, 1.75f, 0.0f)) << "the items above move down";
    EXPECT_FLOAT_EQ(stack.TopLocation().y, 2.75f);

    // Despite its name this stack holds one wood, so the search runs over a real item and finds no
    // plank. A miss keeps the pile as it was and resets the outputs to the zero vector and the
    // identity rotation.
    Stack& empty = MakeStack("Empty", glm::vec3(4.0f), 2);
    empty.Push(wood);
    EXPECT_EQ(empty.PopItemOfType(oak.get(), position, rotation), nullptr);
    EXPECT_EQ(position, glm::vec3(0.0f));
    EXPECT_EQ(rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(empty.Count(), 1);
}

TEST_F(StacksWorld, RemoveItemsDropsTheNamedPositionsAndIgnoresOthers) {
    Stack& stack = MakeStack("Tray", glm::vec3(0.0f), 5);
    StackableItemRef items[] = {MakeItem("A", 1.0f), MakeItem("B", 0.5f), MakeItem("C", 0.25f), MakeItem("D", 2.0f)};
    for (const StackableItemRef& item : items) stack.Push(item);
    // Positions refer to the pile before the call. Removing B first and then looking for position
    // 3 would miss D, since only three items would be left. The repeated 3 counts once, and -1 and
    // 9 match nothing, so A and C remain: 1 + 0.25 = 1.25.
    stack.RemoveItems({1, 3, 3, -1, 9});
    ASSERT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.Item(0), items[0]);
    EXPECT_EQ(stack.Item(1), items[2]);
    EXPECT_FLOAT_EQ(stack.TopLocation().y, 1.25f);
}

TEST_F(StacksWorld, EachItemIsDrawnAboveTheOffsetWithOneDrawPerSubMeshAndMaterial) {
    // The render system has to exist before the tick that fills its draw list.
    auto& rendering = world.getOrAddSystem<render::RenderSystem>();
    auto crate = MakeItem("Crate", 0.5f);
    crate->itemStackMesh = {StackMeshPart{render::PrimitiveShape::Box, {1.0f, 0.5f, 1.0f}, {0.0f, 0.25f, 0.0f}},
                            StackMeshPart{render::PrimitiveShape::Sphere, {0.2f, 0.2f, 0.2f}, {0.0f, 0.6f, 0.0f}},
                            StackMeshPart{render::PrimitiveShape::Cone, {1.0f, 1.0f, 1.0f}, {}}};  // no material
    // Two materials for three mesh parts: the cone has no partner and is skipped, which gives 2
    // items x 2 parts = 4 draws.
    crate->itemMaterials.resize(2);
    crate->itemMaterials[0].baseColor = {1, 0, 0, 1};
    crate->itemMaterials[1].baseColor = {0, 0, 1, 1};

    const glm::vec3 origin(3.0f, 0.0f, 1.0f);
    Stack& stack = MakeStack("Shelf", origin, [](Stack& s) {
        s.stackLimit = 4;
        s.stackOffset = {0.0f, 0.0f, 1.0f};
    });
    const glm::quat yaw = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    stack.transform().setRotation(yaw);
    stack.Push(crate);
    stack.Push(crate);
    world.tick(1.0f / 60.0f);

    const auto& meshes = rendering.lastFrameList().meshes();
    ASSERT_EQ(meshes.size(), 4u) << "two items, two drawn sub-meshes each";
    // The offset turns with the stack: a yaw of 90 degrees carries (0, 0, 1) to (1, 0, 0), which
    // is added to the origin (3, 0, 1).
    const glm::vec3 base = origin + yaw * stack.stackOffset;  // (4, 0, 1)
    for (int item = 0; item < 2; ++item) {
        // Items are spaced by itemStackSize, 0.5, and not by the extent of their meshes; the
        // ball's centre at 0.6 already reaches above that.
        const glm::vec3 itemPos = base + glm::vec3(0.0f, 0.5f * static_cast<float>(item), 0.0f);
        const glm::vec3 boxCentre = itemPos + yaw * glm::vec3(0.0f, 0.25f, 0.0f);
        const glm::vec3 ballCentre = itemPos + yaw * glm::vec3(0.0f, 0.6f, 0.0f);
        // Draws come item by item and part by part: box 0, ball 0, box 1, ball 1.
        const render::MeshDraw& box = meshes[static_cast<size_t>(2 * item)];
        const render::MeshDraw& ball = meshes[static_cast<size_t>(2 * item + 1)];
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(box.model[3][k], boxCentre[k], 1e-5f) << "item " << item;
            // Column 3 of a glm matrix holds the translation.
            EXPECT_NEAR(ball.model[3][k], ballCentre[k], 1e-5f) << "item " << item;
        }
        // Rotation keeps lengths, so the length of a column gives the scale on that axis whatever
        // the yaw.
        EXPECT_NEAR(glm::length(glm::vec3(box.model[1])), 0.5f, 1e-5f) << "box scaled to its height";
        EXPECT_NEAR(glm::length(glm::vec3(ball.model[0])), 0.2f, 1e-5f);
        // The draw points at the material inside the item description instead of a copy, so
        // itemMaterials must not be resized while a frame's list is in use.
        EXPECT_EQ(box.material, &crate->itemMaterials[0]);
        EXPECT_EQ(ball.material, &crate->itemMaterials[1]);
    }

    stack.sceneObject().setActive(false);
    // The list belongs to the last frame, so another tick is needed before the change can show.
    world.tick(1.0f / 60.0f);
    EXPECT_TRUE(rendering.lastFrameList().meshes().empty()) << "an inactive stack draws nothing";
}

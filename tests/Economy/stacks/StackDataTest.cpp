/*
 * Builds stacks, a storage, a placement spot and a loose item from JSON text and checks what
 * arrives in the live components. Item descriptions come either from a file path, which yields one
 * shared asset, or inline as an object. Instantiating the template also lets the storage try to
 * freeze its stacks' limits, so the log is part of the result. The second test feeds in broken
 * descriptions and looks for the reason in the last error.
 */
#include "engine/core/ContentPaths.h"
#include "engine/core/Template.h"
#include "Economy/Item.h"
#include "Economy/StackPlacementLocation.h"

#include "StacksFixture.h"

using namespace engine;
using stackstest::StacksWorld;

namespace {

class StackDataTest : public stackstest::ContentStacksWorld {
protected:
    // Paths such as items/wood.json resolve in the test data, so the names and prices checked here
    // are independent of the shipped goods.
    StackDataTest() : ContentStacksWorld(HAT_TEST_DATA_DIR) {}
};

}  // namespace

TEST_F(StackDataTest, AShelfIsBuiltFromDataAndFilesNameOneSharedAsset) {
    auto tmpl = Template::fromText(R"({"name": "Shelf", "components": [
        {"type": "Storage", "placementStacks": ["Left", "Right"]}],
      "children": [
        {"name": "Left", "position": [0, 1, 0], "components": [
          {"type": "Stack", "stackName": "left", "stackLimit": 3, "stackAcceptablesData": ["items/wood.json"],
           "stackInitializationData": {"stackItems": [{"itemDesc": "items/wood.json", "amount": 2}]}}]},
        {"name": "Right", "position": [2, 1, 0], "components": [
          {"type": "Stack", "stackName": "right", "stackLimit": 2, "forbidStackLimitChange": false,
           "stackInitializationData": {"stackItems": [
             {"itemDesc": {"type": "StackableItemDescription", "itemName": "Stone", "itemStackSize": 0.25}, "amount": 2}]}}]},
        {"name": "Spot", "components": [{"type": "StackPlacementLocation", "accptableStackableItems": []},
                                        {"type": "Item", "itemDesc": "items/wood.json"}]}
      ]})",
                                   "shelf.json");
    ASSERT_TRUE(tmpl);
    SceneObject* shelf = world.instantiate(*tmpl);
    ASSERT_NE(shelf, nullptr);
    // The right stack's freeze was already decided in data, so the storage cannot freeze it.
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot reset this property"});
    world.tick(0.0f);

    Stack* left = shelf->transform().find("Left")->sceneObject().getComponent<Stack>();
    Stack* right = shelf->transform().find("Right")->sceneObject().getComponent<Stack>();
    ASSERT_EQ(left->Count(), 2);
    EXPECT_EQ(left->Item(0)->itemName, "Wood");
    EXPECT_EQ(left->Item(0)->itemSellingPrice, 4);
    EXPECT_EQ(left->Item(0), left->stackAcceptablesData[0]) << "one asset per file";
    EXPECT_EQ(left->Item(0)->itemStackMesh.size(), 1u);
    // The stack stands at height 1 and two woods bring the top to 2, so each is 0.5 high.
    EXPECT_FLOAT_EQ(left->TopLocation().y, 2.0f);
    ASSERT_EQ(right->Count(), 2);
    EXPECT_EQ(right->Item(0)->itemName, "Stone");
    EXPECT_EQ(right->Item(0)->itemPurchasePrice, 10) << "unset fields keep their defaults";
    EXPECT_EQ(right->ForbidStackLimitChange(), std::optional<bool>(false)) << "set in data, not through the setter";

    auto* storage = shelf->getComponent<Storage>();
    EXPECT_FALSE(storage->IsStorageFull());
    int possible = 0;
    // Left has 3 - 2 = 1 place free and right has 2 - 2 = 0, so a request for two fails and
    // possible reports the one that would fit.
    EXPECT_FALSE(storage->HasSpace(2, possible));
    EXPECT_EQ(possible, 1);
    // The data left this stack's setting open, so the storage's freeze took hold here.
    EXPECT_EQ(left->ForbidStackLimitChange(), std::optional<bool>(true));
    EXPECT_EQ(right->StackLimit(), 2);

    SceneObject& spot = shelf->transform().find("Spot")->sceneObject();
    auto* location = spot.getComponent<StackPlacementLocation>();
    // An empty list in the data must arrive as a present but empty list; read as absent, it would
    // make the spot accept everything.
    ASSERT_TRUE(location->accptableStackableItems.has_value());
    EXPECT_TRUE(location->accptableStackableItems->empty());
    EXPECT_EQ(spot.getComponent<Item>()->itemDesc, left->Item(0));

    // Calls the method by its name through the type registry, so this fails if ClearStorage is no
    // longer registered.
    EXPECT_TRUE(TypeRegistry::instance().invoke(*storage, "ClearStorage"));
    EXPECT_TRUE(left->Empty());
}

TEST_F(StackDataTest, BrokenItemDataIsReportedWithItsPlace) {
    auto missing = Template::fromText(R"({"name": "S", "components": [
        {"type": "Item", "itemDesc": "items/none.json"}]})",
                                      "missing.json");
    // The bad path may be noticed while parsing or only while instantiating; the test allows both,
    // as long as an error is logged.
    if (missing) world.instantiate(*missing);
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors().back().find("cannot load item description \"items/none.json\""), std::string::npos) << Errors().back();

    // Without this, the errors of the first half would satisfy the not-empty check below.
    log.clear();
    // The inline description is a valid ItemDescription, but a stack's accepted list needs the
    // stackable type, so the wrong class must be reported.
    auto plain = Template::fromText(R"({"name": "S", "components": [
        {"type": "Stack", "stackAcceptablesData": [{"type": "ItemDescription", "itemName": "Coin"}]}]})",
                                    "plain.json");
    if (plain) world.instantiate(*plain);
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors().back().find("is not a StackableItemDescription"), std::string::npos) << Errors().back();
}

// The economy stack as the player's carry stack: an idle-arcade controller built from data reads
// its "Carrying" state from the stack that its `stack` field names.

#include "GameFramework/IdleArcadeController.h"
#include "engine/core/Template.h"

#include "StacksFixture.h"

using namespace engine;
using stackstest::MakeItem;
using stackstest::StacksWorld;

namespace {

class CarryStackTest : public stackstest::ContentStacksWorld {
protected:
    // HAT_CONTENT_DIR points the world at the shipped content, so the first test breaks when the
    // shipped carrier template changes, even with the code untouched.
    CarryStackTest() : ContentStacksWorld(HAT_CONTENT_DIR) {}
};

}  // namespace

TEST_F(CarryStackTest, TheShippedCarrierCarriesWhileItsBackStackHoldsItems) {
    auto tmpl = Template::load("templates/economy/carrier.json");
    ASSERT_TRUE(tmpl);
    SceneObject* carrier = world.instantiate(*tmpl);
    ASSERT_NE(carrier, nullptr);
    auto* controller = carrier->getComponent<GameFramework::IdleArcadeController>();
    ASSERT_NE(controller, nullptr);
    Stack* back = carrier->transform().find("Back")->sceneObject().getComponent<Stack>();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(carrier->compareTag("Player")) << "loose items and hand-over spots look for the tag";
    // Every change to the stack is followed by a tick before the state is read, so the controller
    // need not notice the change at once.
    world.tick(1.0f / 60.0f);
    EXPECT_FALSE(controller->IsCarrying());
    // Fills up to whatever limit the template sets, so the test does not depend on that number; a
    // limit of 0 would push nothing and fail the next check.
    for (int i = 0; i < back->StackLimit(); ++i) back->Push(MakeItem("Plank"));
    world.tick(1.0f / 60.0f);
    EXPECT_TRUE(controller->IsCarrying());
    back->Clear();
    world.tick(1.0f / 60.0f);
    EXPECT_FALSE(controller->IsCarrying());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CarryStackTest, APlayerBuiltFromDataCarriesWhileItsBackStackHoldsItems) {
    // The controller's stack field holds the child object's name, Back; the component's own
    // stackName is the lower-case back.
    auto tmpl = Template::fromText(R"({"name": "Player", "tag": "Player", "components": [
        {"type": "Entity"},
        {"type": "IdleArcadeController", "stack": "Back"},
        {"type": "BoxCollider"}],
      "children": [
        {"name": "Back", "position": [0, 1, -0.5], "components": [
          {"type": "Stack", "stackName": "back", "stackLimit": 4}]}]})",
                                   "player.json");
    ASSERT_TRUE(tmpl);
    SceneObject* player = world.instantiate(*tmpl);
    ASSERT_NE(player, nullptr);
    auto* controller = player->getComponent<GameFramework::IdleArcadeController>();
    Stack* back = player->transform().find("Back")->sceneObject().getComponent<Stack>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(back, nullptr);
    // The cast turns the Stack pointer into the interface pointer the controller returns, so both
    // sides name the same base object.
    EXPECT_EQ(controller->Stack(), static_cast<GameFramework::ICarryStack*>(back));

    world.tick(1.0f / 60.0f);
    EXPECT_FALSE(controller->IsCarrying());
    // One item of a possible four is enough: carrying means not empty, rather than full.
    back->Push(MakeItem("Wood"));
    world.tick(1.0f / 60.0f);
    EXPECT_TRUE(controller->IsCarrying());
    back->Pop();
    world.tick(1.0f / 60.0f);
    EXPECT_FALSE(controller->IsCarrying());
    EXPECT_TRUE(Errors().empty());
}

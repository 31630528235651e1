// The economy stack as the player's carry stack: an idle-arcade controller built from data reads
// its "Carrying" state from the stack that its `stack` field names.

#include "GameFramework/IdleArcadeController.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Template.h"

#include "StacksFixture.h"

using namespace engine;
using stackstest::MakeItem;
using stackstest::StacksWorld;

namespace {

class CarryStackTest : public StacksWorld {
protected:
    void SetUp() override {
        StacksWorld::SetUp();
        previousRoot = contentRoot();
        setContentRoot(HAT_TEST_DATA_DIR);
    }
    void TearDown() override {
        setContentRoot(previousRoot);
        StacksWorld::TearDown();
    }
    std::string previousRoot;
};

}  // namespace

TEST_F(CarryStackTest, APlayerBuiltFromDataCarriesWhileItsBackStackHoldsItems) {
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
    EXPECT_EQ(controller->Stack(), static_cast<GameFramework::ICarryStack*>(back));

    world.tick(1.0f / 60.0f);
    EXPECT_FALSE(controller->IsCarrying());
    back->Push(MakeItem("Wood"));
    world.tick(1.0f / 60.0f);
    EXPECT_TRUE(controller->IsCarrying());
    back->Pop();
    world.tick(1.0f / 60.0f);
    EXPECT_FALSE(controller->IsCarrying());
    EXPECT_TRUE(Errors().empty());
}

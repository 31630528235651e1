// The shipped sawmill template: built from data, it turns the logs put on its input shelf into
// planks on its output shelf and shows the running batch on its canvas.

#include "Economy/BuildingCanvas.h"
#include "Economy/Item.h"
#include "Economy/UserInteractionHandler.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiImage.h"

#include "ProductionFixture.h"

using namespace engine;
using productiontest::ProductionWorld;

namespace {

class ProductionDataTest : public ProductionWorld {
protected:
    // The path is relative to the root and may go several levels down, as in Canvas/Progress/Fill.
    SceneObject& Child(SceneObject& root, const char* path) {
        Transform* t = root.transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->sceneObject();
    }
};

}  // namespace

// The description refers to the template and the template's item refers back to the description.
// Goods are compared by pointer, so a second copy loaded along the way would count as a different
// item.
TEST_F(ProductionDataTest, AGoodsLooseItemTemplateNamesTheSameAssetAsItsDescription) {
    ASSERT_TRUE(log_->itemPrefab);
    SceneObject* loose = world.instantiate(*log_->itemPrefab);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getComponent<Item>()->itemDesc, log_) << "one asset per file, though each names the other";
    EXPECT_EQ(LoadItemDescription("items/log.json"), log_);
}

TEST_F(ProductionDataTest, TheSawmillTurnsLogsIntoPlanksAndShowsItsBatch) {
    auto tmpl = Template::load("templates/economy/sawmill.json");
    ASSERT_TRUE(tmpl);
    // Placed away from the origin, so that a child position that ignored the building's own would
    // show up.
    SceneObject* mill = world.instantiate(*tmpl, glm::vec3(10.0f, 0.0f, 4.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(mill, nullptr);
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    auto* building = mill->getComponent<ProductionBuilding>();
    auto* input = Child(*mill, "InputShelf").getComponent<Storage>();
    auto* output = Child(*mill, "OutputShelf").getComponent<Storage>();
    ASSERT_TRUE(building && input && output);
    EXPECT_EQ(building->productionBlueprint.itemProduced, plank);

    input->Put(log_);
    input->Put(log_);
    // A shelf refuses goods outside its accepted kinds and reports it with both names; the error
    // is expected, and cleared afterwards so that later checks start empty.
    input->Put(plank);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot put Plank into the storage InputShelf"}) << "logs only";
    log.clear();
    building->GameStart();
    // This frame starts the first batch, so the frames run below are counted from that start.
    world.tick(kStep);

    auto* canvas = Child(*mill, "Canvas").getComponent<BuildingCanvas>();
    auto* fill = Child(*mill, "Canvas/Progress/Fill").getComponent<ui::UiImage>();
    const glm::vec3 bubble = Child(*mill, "Canvas/Bubble").transform().position();
    // The bubble belongs 2.8 above and 0.5 in front of the building along z: from (10, 0, 4) to
    // (10, 2.8, 4.5).
    EXPECT_LT(glm::distance(bubble, glm::vec3(10.0f, 2.8f, 4.5f)), 1e-5f) << "beside the canvas, at its own height";
    ASSERT_NE(canvas, nullptr);
    const float time = building->unitProductionTime;
    const int framesPerBatch = static_cast<int>(time / kStep);
    Run(framesPerBatch / 2);
    // The tolerance is the progress of one frame, since the batch may not divide into two equal
    // halves of whole frames.
    EXPECT_NEAR(fill->fillAmount, 0.5f, kStep / time + 1e-4f);
    // The rest of the batch, whatever the halving rounded off, and one more frame in which the
    // second batch starts.
    Run(framesPerBatch - framesPerBatch / 2 + 1);
    EXPECT_EQ(Produced(*output), 1);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f) << "the next batch has just started";
    // Long enough for the second batch and its product's flight. Two logs give two planks, so one
    // log goes into each, and nothing starts after that.
    Run(2 * framesPerBatch + 2);
    EXPECT_EQ(Count(*output, plank), 2);
    EXPECT_EQ(Count(*input, log_), 0);
    EXPECT_TRUE(Errors().empty());
}

// Runs the whole chain with shipped templates: the carrier's logs go through the drop spot, the
// saw and the pickup spot, and come back as planks on the same stack.
TEST_F(ProductionDataTest, ACarrierDropsLogsAtTheSawmillAndCollectsItsPlanks) {
    auto mill = Template::load("templates/economy/sawmill.json");
    auto carrierTemplate = Template::load("templates/economy/carrier.json");
    ASSERT_TRUE(mill && carrierTemplate);
    SceneObject* sawmill = world.instantiate(*mill);
    SceneObject* carrier = world.instantiate(*carrierTemplate);
    ASSERT_TRUE(sawmill && carrier);
    Stack* back = Child(*carrier, "Back").getComponent<Stack>();
    // The collider is on the carrier itself, and the spots find the stack on its child from there.
    auto* body = carrier->getComponent<Collider>();
    for (int i = 0; i < 3; ++i) back->Push(log_);
    auto* drop = Child(*sawmill, "LogDrop").getComponent<UserInteractionHandler>();
    auto* pickup = Child(*sawmill, "PlankPickup").getComponent<UserInteractionHandler>();
    auto* output = Child(*sawmill, "OutputShelf").getComponent<Storage>();
    sawmill->getComponent<ProductionBuilding>()->GameStart();
    world.tick(kStep);

    drop->onTriggerEnter(*body);
    // One log moves per interval, so three intervals empty the back.
    Run(static_cast<int>(3 * drop->interactionTime / kStep));
    drop->onTriggerExit(*body);
    EXPECT_TRUE(back->Empty()) << "all three logs dropped";
    const float batch = sawmill->getComponent<ProductionBuilding>()->unitProductionTime;
    // Each batch needs its own frames plus one to start, and the last 16 frames leave time for the
    // final flight. A batch of 1 s would give 3 * 17 + 16 = 67 frames.
    Run(static_cast<int>(3 * (batch + kStep) / kStep) + 16);
    EXPECT_EQ(Count(*output, plank), 3);

    pickup->onTriggerEnter(*body);
    // The planks come off the shelf at the same rate, one per interval of the pickup spot.
    Run(static_cast<int>(3 * pickup->interactionTime / kStep));
    EXPECT_EQ(back->GetCountOfItem(plank.get()), 3);
    EXPECT_EQ(Count(*output, plank), 0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

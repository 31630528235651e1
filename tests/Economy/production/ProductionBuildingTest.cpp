// A production building over shelves made in code: the rate of its batches, what each batch
// consumes, a batch cut to the output's free space, and the stop while the output is full.

#include "Economy/Item.h"
#include "Widgets/Transformer.h"

#include "ProductionFixture.h"

using namespace engine;
using productiontest::ProductionWorld;

namespace {

// Shelves and building come from the fixture. In the calls below, a building gets its shelves, the
// units per batch, the batch time in seconds and the logs per unit.
class ProductionBuildingTest : public ProductionWorld {};

}  // namespace

// Goods are taken at the start of a batch and the product counts at its end, so the two columns of
// the timeline change in different frames.
TEST_F(ProductionBuildingTest, EachBatchTakesOneProductionTimeAndItsGoodsWhenItStarts) {
    Storage& input = Shelf("Logs", 12, 12);
    Storage& output = Shelf("Planks", 10);
    ProductionBuilding& mill = Building(input, output, 1, 1.0f, 2);
    mill.StartProduction();
    // A batch starts in the frame after the previous one ends: 1 frame + 16 frames of a second.
    struct Checkpoint {
        int frame;
        int logsLeft;
        int produced;
    } timeline[] = {{1, 10, 0}, {16, 10, 0}, {17, 10, 1}, {18, 8, 1}, {34, 8, 2}, {35, 6, 2}, {51, 6, 3}};
    int frame = 0;
    for (const Checkpoint& c : timeline) {
        // Checkpoints are absolute frames, so just the difference is run.
        Run(c.frame - frame);
        frame = c.frame;
        EXPECT_EQ(Count(input, log_), c.logsLeft) << "frame " << c.frame;
        EXPECT_EQ(Produced(output), c.produced) << "frame " << c.frame;
    }
    Run(8);  // the last product's half-batch flight
    EXPECT_EQ(Count(output, plank), 3);
    // The places held for flying products must be given back once the products have landed.
    EXPECT_EQ(output.placementStacks[0]->ReservedCount(), 0);
    EXPECT_TRUE(Errors().empty());
}

// The two limits work differently: too little space shrinks the batch, while too few goods for the
// full size prevent it.
TEST_F(ProductionBuildingTest, ABatchIsCutToTheOutputsFreePlacesButNeedsAFullBatchOfGoods) {
    struct Case {
        const char* name;
        int logs;
        int freePlaces;
        int logsLeft;
        // Three units need 6 logs. With two places the batch shrinks to 2 units and takes 4,
        // leaving 2. With 5 logs nothing starts, although 4 would do for the two free places.
        int produced;
    } cases[] = {
        {"two places for three units", 6, 2, 2, 2},
        {"one log short of three units", 5, 2, 5, 0},
        {"room for the whole batch", 6, 5, 0, 3},
        {"no room at all", 6, 0, 6, 0},
    };
    for (const Case& c : cases) {
        Storage& input = Shelf("Logs", 8, c.logs);
        Storage& output = Shelf("Planks", c.freePlaces);
        ProductionBuilding& mill = Building(input, output, 3, 1.0f, 2);
        mill.StartProduction();
        // One frame is enough for the building to decide on a batch, take the logs and set its
        // size.
        Run(1);
        EXPECT_EQ(Count(input, log_), c.logsLeft) << c.name;
        EXPECT_EQ(mill.IsProducingBatch(), c.produced > 0) << c.name;
        EXPECT_EQ(mill.currentBatchUnitProductionAmount, c.produced) << c.name;
        Run(16 + 8);  // the batch and the products' flight
        EXPECT_EQ(Count(output, plank), c.produced) << c.name;
        // The building is stopped and removed so that it takes no part in the next case's frames.
        mill.StopProduction();
        world.destroy(&mill.sceneObject());
        world.tick(0.0f);
    }
}

TEST_F(ProductionBuildingTest, AFullOutputStopsProductionUntilAProductIsTaken) {
    Storage& input = Shelf("Logs", 10, 10);
    Storage& output = Shelf("Planks", 2);
    ProductionBuilding& mill = Building(input, output, 1, 0.5f, 1);
    mill.StartProduction();
    // A batch of 0.5 s takes 8 frames plus one to start, and 48 / 9 gives five whole batches. With
    // two places just two are made, using 2 of the 10 logs.
    Run(48);  // 3 s: time for five batches
    EXPECT_EQ(Count(output, plank), 2);
    EXPECT_EQ(Count(input, log_), 8) << "no goods are taken for a batch with nowhere to go";
    EXPECT_TRUE(output.IsStorageFull());
    EXPECT_FALSE(mill.IsProducingBatch());

    EXPECT_EQ(output.Take(), plank);
    Run(1);
    EXPECT_TRUE(mill.IsProducingBatch()) << "resumes as soon as a place is free";
    EXPECT_EQ(Count(input, log_), 7);
    // Eight frames for the batch and four for the product's flight of half a batch fill the shelf
    // again.
    Run(8 + 4);
    EXPECT_EQ(Count(output, plank), 2);
}

// Stopping keeps the progress and the goods already taken; starting again continues the same batch
// instead of beginning a new one.
TEST_F(ProductionBuildingTest, StoppingFreezesTheRunningBatchUntilProductionResumes) {
    Storage& input = Shelf("Logs", 4, 4);
    Storage& output = Shelf("Planks", 4);
    ProductionBuilding& mill = Building(input, output, 1, 1.0f, 1);
    Run(4);
    EXPECT_FALSE(mill.IsProducingBatch()) << "not allowed before StartProduction or GameStart";
    mill.StartProduction();
    Run(9);  // the start and 8 frames: half the batch
    EXPECT_FLOAT_EQ(mill.BatchProgress(), 0.5f);
    mill.StopProduction();
    // Two seconds, twice the batch time, so a batch that kept running would have finished.
    Run(32);
    EXPECT_FLOAT_EQ(mill.BatchProgress(), 0.5f);
    EXPECT_EQ(Produced(output), 0);
    mill.StartProduction();
    // The 8 frames left of 16 finish the batch.
    Run(8);
    EXPECT_EQ(Produced(output), 1);
    // Progress is back at zero because the next batch doesn't start until the following frame.
    EXPECT_FLOAT_EQ(mill.BatchProgress(), 0.0f);
}

TEST_F(ProductionBuildingTest, GameStartAllowsProductionOnlyWhenAskedTo) {
    for (bool onGameStart : {false, true}) {
        Storage& input = Shelf("Logs", 2, 2);
        Storage& output = Shelf("Planks", 2);
        ProductionBuilding& mill = Building(input, output, 1, 1.0f, 1);
        mill.startProductionOnGameStart = onGameStart;
        // Invoked by its registered name, so the test also fails if the method is not registered
        // for such calls.
        EXPECT_TRUE(TypeRegistry::instance().invoke(mill, "GameStart"));
        EXPECT_EQ(mill.CanProduce(), onGameStart);
    }
}

// The warning is repeated on each of the three frames, not just the first, and the logs stay
// untouched.
TEST_F(ProductionBuildingTest, ABatchSizeOfZeroWarnsEveryFrameAndProducesNothing) {
    Storage& input = Shelf("Logs", 2, 2);
    Storage& output = Shelf("Planks", 2);
    ProductionBuilding& mill = Building(input, output, 0, 1.0f, 1);
    mill.StartProduction();
    Run(3);
    const std::string warning = "Units produced at once is less that or equal to zero! Instead consider calling StopProduction.";
    EXPECT_EQ(log.texts(LogLevel::Warning), std::vector<std::string>(3, warning));
    EXPECT_EQ(Count(input, log_), 2);
    EXPECT_EQ(Produced(output), 0);
}

// With zero logs per unit an empty input shelf is no obstacle.
TEST_F(ProductionBuildingTest, ABlueprintWithoutGoodsProducesFromNothing) {
    Storage& input = Shelf("Logs", 2);
    Storage& output = Shelf("Planks", 3);
    ProductionBuilding& mill = Building(input, output, 2, 0.5f, 0);
    mill.StartProduction();
    // The batch starts in frame 1, ends in frame 9 and its products land by frame 13. The next
    // batch, cut to the one free place, would not end before frame 18, so two planks are expected.
    Run(1 + 8 + 4);
    EXPECT_EQ(Count(output, plank), 2);
}

TEST_F(ProductionBuildingTest, TheTakenGoodsFlyIntoTheMachineAsPicturesThatNobodyCanPickUp) {
    Storage& input = Shelf("Logs", 4, 4);
    Storage& output = Shelf("Planks", 4);
    ProductionBuilding& mill = Building(input, output, 1, 1.0f, 2);
    // Moved aside so that the logs have a distance to fly; otherwise arriving at the machine would
    // prove little.
    input.placementStacks[0]->transform().setPosition(glm::vec3(-3.0f, 0.0f, 0.0f));
    mill.StartProduction();
    Run(1);
    ASSERT_EQ(mill.itemsBeingProcessed.size(), 2u);
    SceneObject* upper = mill.itemsBeingProcessed[1].get();
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->name(), "Log");
    // The item component goes a frame after the picture is made, so it is checked after one more
    // frame.
    Run(1);
    EXPECT_EQ(upper->getComponent<Item>(), nullptr) << "a picture, not a loose item";
    // The flight takes half of the one-second batch: with the starting frame, nine frames have now
    // run.
    Run(7);  // 0.5 s after the start
    EXPECT_EQ(upper->transform().position(), mill.rawMaterialProcessingPoint->transform().position());

    // Copied because the building clears its own list when the batch ends. The copied Refs turn
    // empty once their objects are destroyed.
    const std::vector<Ref<SceneObject>> pictures = mill.itemsBeingProcessed;
    Run(8);  // the batch ends
    world.tick(0.0f);
    for (const Ref<SceneObject>& picture : pictures) EXPECT_FALSE(picture) << "cleared when the product appears";
    EXPECT_EQ(Produced(output), 1);
}

// The description has no template to show in flight, so the count is checked in the very frame in
// which the batch ends, without extra frames for landing.
TEST_F(ProductionBuildingTest, AProductWithoutALooseItemTemplateGoesStraightOntoTheShelf) {
    Storage& input = Shelf("Logs", 2, 2);
    Storage& output = Shelf("Planks", 2);
    ProductionBuilding& mill = Building(input, output, 1, 0.5f, 1);
    StackableItemRef bare = stackstest::MakeItem("Bare plank");
    // The blueprint is changed before production starts, so the first batch already makes the new
    // product.
    mill.productionBlueprint.itemProduced = bare;
    mill.StartProduction();
    Run(1 + 8);
    EXPECT_EQ(output.placementStacks[0]->GetCountOfItem(bare.get()), 1) << "nothing to show flying, nothing lost";
}

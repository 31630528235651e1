/*
 * Checks the arithmetic of a cell grid and the component that fills a renderer's bounds with
 * copies of a template. The layout test needs no world; the others use a board whose minimum
 * corner is known and a grid object that stays inactive until its fields are set. Activation
 * creates the grid object at that corner, and the first frame adds the tiles. Generating in edit
 * mode does both ahead of time and sets a flag that keeps the later start from doing it again.
 */
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "Widgets/GridLayout.h"
#include "Widgets/RendererGrid.h"

#include "UtilitiesFixture.h"

using namespace engine;
using utilitiestest::UtilitiesWorld;

namespace {

class GridTest : public UtilitiesWorld {
protected:
    void SetUp() override {
        UtilitiesWorld::SetUp();
        // The 45 degree turn gives the tiles a rotation that can only come from the template, so a
        // lost one shows up.
        cell = Template::fromText(R"({"name": "Cell", "rotation": [0, 45, 0]})", "cell.json");
        ASSERT_TRUE(cell);
        board = &world.createObject("Board");
        board->transform().setPosition({10.0f, 0.0f, 0.0f});
        auto* mesh = board->addComponent<render::MeshRenderer>();
        // The box is centred on the board at x = 10, so its half sizes 2, 0.5 and 1 give the
        // corner (8, -0.5, -1) that the tiles start from.
        mesh->boxSize = {4.0f, 1.0f, 2.0f};  // world bounds (8, -0.5, -1) .. (12, 0.5, 1)
        target = mesh;
    }
    /// A grid object placed away from the board, so world and local corners differ.
    RendererGrid& makeGrid(bool withTarget = true, bool withCell = true) {
        // Returned inactive so that a test can still set sizes, counts and swizzle, which have to
        // be in place before activation.
        SceneObject& o = inactiveObject("Tiles");
        o.transform().setPosition({-50.0f, 3.0f, 7.0f});
        auto* grid = o.addComponent<RendererGrid>();
        if (withTarget) grid->gridMeshRendererTarget = target;
        if (withCell) grid->gridCellPrefab = cell;
        return *grid;
    }

    std::shared_ptr<const Template> cell;
    SceneObject* board = nullptr;
    render::MeshRenderer* target = nullptr;
};

}  // namespace

// Three different cell sizes and unequal gaps keep the three centre coordinates distinct, so a
// swapped axis can't pass unnoticed.
TEST(GridLayout, CellCentresStepBySizePlusGapAndFollowTheAxisOrder) {
    GridLayout grid;
    grid.cellSize = {1.0f, 2.0f, 3.0f};
    grid.cellGap = {0.5f, 0.25f, 0.0f};
    struct Case {
        GridCellSwizzle swizzle;
        glm::ivec3 cell;
        glm::vec3 centre;
    };
    // Along the cell axes, cell (2, 1, 0) is centred at (2·1.5 + 0.5, 1·2.25 + 1, 0 + 1.5).
    const Case cases[] = {
        {GridCellSwizzle::XYZ, {0, 0, 0}, {0.5f, 1.0f, 1.5f}},
        {GridCellSwizzle::XYZ, {2, 1, 0}, {3.5f, 3.25f, 1.5f}},
        {GridCellSwizzle::XZY, {2, 1, 0}, {3.5f, 1.5f, 3.25f}},
        {GridCellSwizzle::YXZ, {2, 1, 0}, {3.25f, 3.5f, 1.5f}},
        {GridCellSwizzle::YZX, {2, 1, 0}, {1.5f, 3.5f, 3.25f}},
        {GridCellSwizzle::ZXY, {2, 1, 0}, {3.25f, 1.5f, 3.5f}},
        {GridCellSwizzle::ZYX, {2, 1, 0}, {1.5f, 3.25f, 3.5f}},
    };
    for (const Case& c : cases) {
        grid.swizzle = c.swizzle;
        EXPECT_EQ(grid.CellCenterLocal(c.cell), c.centre) << static_cast<int>(c.swizzle);
    }
}

TEST_F(GridTest, LaysXTimesYTilesAtTheCellCentresFromTheRenderersMinimumCorner) {
    RendererGrid& grid = makeGrid();
    // The thin third size becomes the height under XZY, so the tile centres sit 0.1 / 2 = 0.05
    // above the corner.
    grid.cellSize = {1.0f, 1.0f, 0.1f};
    grid.cellGap = {0.5f, 0.5f, 0.0f};
    grid.cellSwizzle = GridCellSwizzle::XZY;  // flat on the board: cell y runs along Z
    grid.gridXCount = 3;
    grid.gridYCount = 2;
    grid.sceneObject().setActive(true);
    SceneObject* tiles = grid.GridObject();
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->name(), "Tiles_Grid");
    EXPECT_EQ(&tiles->transform().parent()->sceneObject(), &grid.sceneObject());
    // The parent stands at (-50, 3, 7), so a corner wrongly applied as a local position would miss
    // this by far.
    EXPECT_EQ(tiles->transform().position(), glm::vec3(8.0f, -0.5f, -1.0f)) << "the corner in world space";
    EXPECT_EQ(tiles->transform().childCount(), 0) << "tiles come before the first frame, not at creation";

    frame(0.02f);
    ASSERT_EQ(tiles->transform().childCount(), 6);
    int i = 0;
    // Children are made column by column, with y running fastest: child 2 is cell (1, 0), centred
    // at (8 + 1.5 + 0.5, -0.5 + 0.05, -1 + 0.5) = (10, -0.45, -0.5).
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y, ++i) {
            Transform* tile = tiles->transform().child(i);
            const glm::vec3 expected = glm::vec3(8.0f, -0.5f, -1.0f) + glm::vec3(x * 1.5f + 0.5f, 0.05f, y * 1.5f + 0.5f);
            EXPECT_NEAR(glm::distance(tile->position(), expected), 0.0f, 1e-5f) << x << "," << y;
            EXPECT_EQ(tile->sceneObject().name(), "Cell");
            EXPECT_NEAR(tile->eulerAngles().y, 45.0f, 1e-3f) << "the template's own rotation";
        }
    }
}

TEST_F(GridTest, MissingReferencesAreReportedAndNothingIsBuilt) {
    RendererGrid& noTarget = makeGrid(false, true);
    noTarget.sceneObject().setActive(true);
    RendererGrid& noCell = makeGrid(true, false);
    noCell.sceneObject().setActive(true);
    frame(0.02f);
    // The list is compared in order, so the object lacking a target has to be activated first. The
    // frame before it shows that neither error is repeated.
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{
                                              "Grid MeshRenderer target not set in Tiles (SceneObject)!",
                                              "GridCellPrefab not set!",
                                          }));
    EXPECT_EQ(noTarget.GridObject(), nullptr);
    EXPECT_EQ(noCell.GridObject(), nullptr);
    EXPECT_FALSE(noCell.Initialized());

    log.clear();
    // The edit-mode path has its own message, without the object's name, and a failed run must
    // leave the flag down; otherwise a later start would take the tiles as already made.
    noTarget.GenerateInEditMode();
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"Grid MeshRenderer target not set!"}));
    EXPECT_FALSE(noTarget.generatedInEditMode);
}

TEST_F(GridTest, TilesMadeWithTheDesignersToolAreNotMadeAgain) {
    RendererGrid& made = makeGrid();
    made.gridXCount = 2;
    made.gridYCount = 2;
    made.GenerateInEditMode();  // before the object is created, as the tool does
    ASSERT_TRUE(made.generatedInEditMode);
    ASSERT_EQ(made.GridObject()->transform().childCount(), 4);
    made.sceneObject().setActive(true);
    frame(0.02f);
    // Both counts matter: a second grid object would show here, and tiles added to the existing
    // one would show in the next check.
    EXPECT_EQ(made.sceneObject().transform().childCount(), 1) << "one grid object";
    EXPECT_EQ(made.GridObject()->transform().childCount(), 4);

    made.ResetInEditMode();
    EXPECT_FALSE(made.generatedInEditMode);
}

/*
 * Exercises three building blocks of rendering one at a time, with no renderer involved. A pool
 * hands out pairs of index and generation, and both parts must match for a handle to count as
 * live. A material keeps floats and keywords by name, so setting one twice leaves a single entry.
 * A render list stores draw items by kind, plus one sequence that keeps the order between UI quads
 * and text.
 */
#include "engine/render/HandlePool.h"
#include "engine/render/MaterialInstance.h"
#include "engine/render/RenderList.h"

#include <gtest/gtest.h>

using namespace engine::render;

TEST(HandlePool, ReleasedHandleGoesStaleWhenItsSlotIsReused) {
    HandlePool pool;
    const auto a = pool.allocate();
    EXPECT_TRUE(pool.release(a.index, a.generation));
    EXPECT_FALSE(pool.release(a.index, a.generation));  // double free is refused
    const auto b = pool.allocate();
    EXPECT_EQ(b.index, a.index);
    EXPECT_NE(b.generation, a.generation);
    EXPECT_FALSE(pool.isLive(a.index, a.generation));
    EXPECT_TRUE(pool.isLive(b.index, b.generation));
    // Generation 0 is not live even for a slot in use, and index 57 was never handed out.
    EXPECT_FALSE(pool.isLive(b.index, 0));
    EXPECT_FALSE(pool.isLive(57, 1));
    EXPECT_EQ(pool.liveCount(), 1u);
}

TEST(MaterialInstance, FloatsAndKeywordsAreSetOnceAndReadBack) {
    MaterialInstance m;
    EXPECT_FLOAT_EQ(m.getFloat("_Offset", -1.0f), -1.0f);
    m.setFloat("_Offset", 0.25f);
    m.setFloat("_Offset", 0.75f);
    EXPECT_TRUE(m.hasFloat("_Offset"));
    EXPECT_FLOAT_EQ(m.getFloat("_Offset"), 0.75f);
    EXPECT_EQ(m.floats().size(), 1u);
    m.enableKeyword("GLOW_ON");
    m.enableKeyword("GLOW_ON");
    m.enableKeyword("OUTBASE_ON");
    EXPECT_EQ(m.keywords().size(), 2u);
    m.disableKeyword("GLOW_ON");
    EXPECT_FALSE(m.isKeywordEnabled("GLOW_ON"));
    EXPECT_TRUE(m.isKeywordEnabled("OUTBASE_ON"));
}

TEST(RenderList, KeepsUiOrderAndOwnsItsTextAndPoints) {
    RenderList list;
    list.addUiQuad({});
    std::string text = "hello";
    list.addText(text, {});
    text = "XXXXX";  // the list holds its own copy
    list.addUiQuad({});
    const glm::vec3 pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    list.addLineStrip(pts, 0.1f, glm::vec4(1.0f));
    list.addLineStrip(std::span(pts, 1), 0.1f, glm::vec4(1.0f));  // one point: nothing to draw
    ASSERT_EQ(list.uiOrder().size(), 3u);
    EXPECT_EQ(list.uiOrder()[1].kind, RenderList::UiCommand::Text);
    // The index counts within its own kind: this third UI entry is the second quad, so it holds 1,
    // not 2.
    EXPECT_EQ(list.uiOrder()[2].index, 1u);
    EXPECT_EQ(list.text(list.texts()[0]), "hello");
    ASSERT_EQ(list.lines().size(), 1u);
    EXPECT_EQ(list.linePoints()[list.lines()[0].firstPoint + 2], pts[2]);
    list.clear();
    EXPECT_TRUE(list.uiOrder().empty() && list.texts().empty() && list.lines().empty());
}

/*
 * Checks measuring, layout, atlas baking and UTF-8 decoding with a real installed font, and how
 * files that cannot be used as fonts are reported. The fixture loads a new font for each of its
 * tests, so counts of baked atlases start at zero, and it skips them where the font is missing.
 * Layout is judged by comparing the quads it emits with the size that measure() gives for the same
 * text. The FontLibrary tests stand outside the fixture and run without the installed font.
 */
#include "engine/core/Log.h"
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using namespace engine::render;

namespace {

struct Extent {
    // The limits start inverted so that the first quad replaces all four; for an empty list left
    // stays greater than right.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

Extent extentOf(const std::vector<GlyphQuad>& quads) {
    Extent e;
    for (const GlyphQuad& q : quads) {
        e.left = std::min(e.left, q.p0.x);
        e.right = std::max(e.right, q.p1.x);
        e.bottom = std::min(e.bottom, q.p0.y);
        e.top = std::max(e.top, q.p1.y);
    }
    return e;
}

class FontTest : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, which is why the tests use font without a null
    // check.
    void SetUp() override {
        font = Font::load(kDefaultFontPath);
        if (!font) GTEST_SKIP() << "DejaVu font not installed (fonts-dejavu-core)";
    }
    std::unique_ptr<Font> font;
};

}  // namespace

TEST_F(FontTest, WidthAddsUpPerCharacterAndLinesStackByTheLineHeight) {
    const glm::vec2 one = font->measure("W", 24.0f);
    EXPECT_GT(one.x, 10.0f);
    EXPECT_NEAR(font->measure("WWW", 24.0f).x, 3.0f * one.x, 1e-3f);
    // pixelSize is the height of one line (ascent - descent).
    EXPECT_NEAR(one.y, 24.0f, 0.5f);
    const glm::vec2 two = font->measure("WWW\nW", 24.0f);
    EXPECT_NEAR(two.x, 3.0f * one.x, 1e-3f);  // widest line
    EXPECT_GE(two.y, 2.0f * one.y);           // plus the line gap, if the font has one
    // Two lines may take up to 2.6 single heights, which leaves 0.6 of a line for the font's own
    // gap.
    EXPECT_LT(two.y, 2.6f * one.y);
    EXPECT_EQ(font->measure("", 24.0f), glm::vec2(0.0f));
}

TEST_F(FontTest, AtlasIsBakedOncePerWholePixelSizeAndLargeTextScalesTheBiggest) {
    font->atlas(16.0f);
    // 16.3 rounds to 16, so it shares the atlas of the line above, as does the measuring at 16;
    // the count stays at one.
    font->atlas(16.3f);
    font->measure("abc", 16.0f);
    EXPECT_EQ(font->bakedAtlasCount(), 1u);
    // A request above the largest baked size returns the atlas of that size, and the text is
    // scaled up from it.
    const FontAtlas& big = font->atlas(500.0f);
    EXPECT_EQ(big.pixelSize, Font::kMaxBakedSize);
    EXPECT_NEAR(font->measure("W", 256.0f).x, 2.0f * font->measure("W", 128.0f).x, 1e-2f);
    const FontAtlas& small = font->atlas(16.0f);
    // One byte of coverage per pixel, with no padding between rows.
    EXPECT_EQ(static_cast<int>(small.pixels.size()), small.width * small.height);
    EXPECT_TRUE(std::any_of(small.pixels.begin(), small.pixels.end(), [](uint8_t p) { return p > 200; }));
}

TEST_F(FontTest, AlignmentAndAnchorPlaceTheBlockAroundThePosition) {
    struct Case {
        TextAlign align;
        TextAnchor anchor;
    };
    const glm::vec2 pos(200.0f, 100.0f);
    const glm::vec2 size = font->measure("Hat Arena", 32.0f);
    for (const Case k : {Case{TextAlign::Left, TextAnchor::Top}, Case{TextAlign::Center, TextAnchor::Middle},
                         Case{TextAlign::Right, TextAnchor::Bottom}}) {
        std::vector<GlyphQuad> quads;
        font->layout("Hat Arena", 32.0f, pos, k.align, k.anchor, quads);
        // Nine characters, one of them a space, give eight quads.
        ASSERT_EQ(quads.size(), 8u);  // the space has no bitmap
        const Extent e = extentOf(quads);
        // The text starts at x = 200 for Left, half its width before that for Center and its full
        // width before it for Right. The 3 pixel tolerance covers the gap between a glyph's bitmap
        // and its advance.
        const float expectedLeft = k.align == TextAlign::Left ? pos.x
                                   : k.align == TextAlign::Center ? pos.x - size.x * 0.5f
                                                                  : pos.x - size.x;
        EXPECT_NEAR(e.left, expectedLeft, 3.0f);
        EXPECT_NEAR(e.right, expectedLeft + size.x, 3.0f);
        // Capitals reach close to the ascent; no descenders in this text.
        const float blockTop = k.anchor == TextAnchor::Top ? pos.y
                               : k.anchor == TextAnchor::Middle ? pos.y + size.y * 0.5f
                                                                : pos.y + size.y;
        EXPECT_LE(e.top, blockTop + 1.0f);
        EXPECT_GT(e.top, blockTop - size.y * 0.35f);
        EXPECT_GT(e.bottom, blockTop - size.y - 1.0f);
    }
}

TEST_F(FontTest, Utf8IsDecodedAndUnknownCharactersDrawAsQuestionMarks) {
    std::vector<GlyphQuad> accented, question, chinese;
    font->layout("\xC3\xA9", 20.0f, {0, 0}, TextAlign::Left, TextAnchor::Baseline, accented);  // é
    EXPECT_EQ(accented.size(), 1u);
    // A character the font lacks must advance exactly like the question mark drawn in its place.
    EXPECT_NEAR(font->measure("\xE4\xB8\xAD", 20.0f).x, font->measure("?", 20.0f).x, 1e-4f);  // 中
    EXPECT_NEAR(font->measure("\xC3", 20.0f).x, font->measure("?", 20.0f).x, 1e-4f);          // truncated
    size_t i = 0;
    // The four bytes carry 0, 0x1F, 0x0E and 0x29, joined as 0x1F000 + 0x380 + 0x29 = 0x1F3A9; the
    // index moves past all four.
    EXPECT_EQ(decodeUtf8("\xF0\x9F\x8E\xA9", i), 0x1F3A9u);
    EXPECT_EQ(i, 4u);
}

TEST(FontLibrary, MissingFontLogsAnErrorAndMeasuresNothing) {
    // Must exist before the library is built, because the constructor already logs the missing
    // file.
    LogCapture capture;
    FontLibrary fonts("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
    EXPECT_TRUE(capture.contains(LogLevel::Error,
                                 "Font file not found: /nonexistent/Regular.ttf (text with this font is skipped)"));
    EXPECT_EQ(fonts.face(false), nullptr);
    EXPECT_EQ(fonts.measure("hello", 20.0f), glm::vec2(0.0f));
}

TEST(FontLibrary, FileThatIsNotAFontIsRefused) {
    LogCapture capture;
    // This source file serves as an existing, readable file that is no font.
    EXPECT_EQ(Font::load(HAT_TEST_DATA_DIR "/FontTest.cpp"), nullptr);
    EXPECT_EQ(capture.count(LogLevel::Error,
                            "Not a TrueType font: " HAT_TEST_DATA_DIR "/FontTest.cpp (text with this font is skipped)"),
              1);
}

TEST_F(FontTest, VisibleGlyphCountMatchesTheQuadsOfALayoutWithoutBakingAnAtlas) {
    const char* texts[] = {"Hi there", "  ", "Level 12\nTap to start", "Zoë ÅÄÖ ¿?", "\xE2\x82\xAC \xF0\x9F\x8E\xA9", ""};
    for (const char* text : texts) {
        EXPECT_EQ(font->bakedAtlasCount(), 0u) << "counting must not bake";
        // Spaces and line breaks count for nothing: "Hi there" gives 7, and "Level 12\nTap to
        // start" gives 7 + 10 = 17.
        const uint32_t counted = font->visibleGlyphCount(text);
        EXPECT_EQ(font->bakedAtlasCount(), 0u);
        for (float size : {12.0f, 48.0f}) {
            std::vector<GlyphQuad> quads;
            font->layout(text, size, {0.0f, 0.0f}, TextAlign::Left, TextAnchor::Baseline, quads);
            EXPECT_EQ(counted, quads.size()) << '"' << text << "\" at " << size << " px";
        }
        font = Font::load(kDefaultFontPath);  // a fresh font for the next text: nothing baked yet
    }
}

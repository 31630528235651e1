/*
 * Loads a TrueType font, bakes its glyphs into atlases on demand, and turns UTF-8 text into sizes
 * and textured quads. Font::load keeps the file's bytes, from which atlas() bakes one atlas per
 * whole pixel size and stores it for later calls. measure() and layout() scale that atlas to the
 * exact size asked for and must advance the pen alike, because layout() aligns lines by measured
 * widths. FontLibrary chooses a regular or bold face and falls back when one failed to load.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

#include <SDL_rwops.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine::render {

struct Font::Impl {
    std::vector<unsigned char> bytes;  // stb_truetype reads from this buffer for the font's life
    stbtt_fontinfo info{};
    std::string path;
    std::bitset<FontAtlas::kGlyphCount> drawsPixels;  // per covered glyph: has an outline
};

namespace {

// Shared by all fonts, so atlases of different fonts never get the same id in normal use.
std::atomic<uint32_t> g_nextAtlasId{1};

// Tries one square atlas size. False means the glyphs did not fit or packing could not start; the
// atlas is then half filled, and the next try overwrites it.
bool bakeInto(const std::vector<unsigned char>& bytes, int pixelSize, int side, FontAtlas& atlas) {
    atlas.width = side;
    atlas.height = side;
    atlas.pixels.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    std::vector<stbtt_packedchar> packed(FontAtlas::kGlyphCount);
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows; the one pixel of padding keeps neighbouring glyphs from
    // bleeding into each other when sampled.
    if (!stbtt_PackBegin(&pc, atlas.pixels.data(), side, side, 0, 1, nullptr)) return false;
    const int ok = stbtt_PackFontRange(&pc, bytes.data(), 0, static_cast<float>(pixelSize),
                                       static_cast<int>(FontAtlas::kFirstCodepoint),
                                       static_cast<int>(FontAtlas::kGlyphCount), packed.data());
    stbtt_PackEnd(&pc);
    if (!ok) return false;
    atlas.glyphs.resize(FontAtlas::kGlyphCount);
    for (uint32_t i = 0; i < FontAtlas::kGlyphCount; ++i) {
        const stbtt_packedchar& p = packed[i];
        atlas.glyphs[i] = {p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
    }
    return true;
}

// Codepoints outside the baked range show as '?'. Callers handle '\n' before coming here.
uint32_t glyphIndex(uint32_t codepoint) {
    if (codepoint == '\t') codepoint = ' ';
    if (codepoint < FontAtlas::kFirstCodepoint || codepoint >= FontAtlas::kFirstCodepoint + FontAtlas::kGlyphCount)
        codepoint = '?';
    return codepoint - FontAtlas::kFirstCodepoint;
}

}  // namespace

// Needs i < text.size() and always moves i forward, so loops over text end. Example: bytes C3 A9
// give (0x03 << 6) | 0x29 = 0xE9.
uint32_t decodeUtf8(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        // A stray continuation byte or invalid lead byte uses up only itself.
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed: C3 41 yields 0xFFFD, then 'A' on the
        // next call.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;  // truncated sequence
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

std::unique_ptr<Font> Font::load(const std::string& path) {
    // SDL's file streams: a file on a desktop, an asset of the app's package on a phone.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        log::error("Font file not found: " + path + " (text with this font is skipped)");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    char chunk[16384];
    for (std::size_t got; (got = SDL_RWread(file, chunk, 1, sizeof chunk)) > 0;)
        impl->bytes.insert(impl->bytes.end(), chunk, chunk + got);
    SDL_RWclose(file);
    impl->path = path;
    const int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (impl->bytes.size() < 12 || offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        log::error("Not a TrueType font: " + path + " (text with this font is skipped)");
        return nullptr;
    }
    for (uint32_t i = 0; i < FontAtlas::kGlyphCount; ++i) {
        const int glyph = stbtt_FindGlyphIndex(&impl->info, static_cast<int>(FontAtlas::kFirstCodepoint + i));
        // Index 0 is the font's missing-glyph entry, so an unsupported character counts as drawing
        // nothing, as does a space, which has no outline.
        impl->drawsPixels[i] = glyph != 0 && !stbtt_IsGlyphEmpty(&impl->info, glyph);
    }
    std::unique_ptr<Font> font(new Font());
    // Only the pointer moves; Impl stays in place, so the pointer info holds into bytes remains
    // good.
    font->impl_ = std::move(impl);
    return font;
}

Font::~Font() = default;

// Sizes are rounded and clamped before the lookup, so 17.6 and 18.2 can share one atlas; callers
// make up the difference with their own scale.
const FontAtlas& Font::atlas(float pixelSize) {
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), kMinBakedSize, kMaxBakedSize);
    for (const auto& a : atlases_)
        if (a->pixelSize == size) return *a;

    auto atlas = std::make_unique<FontAtlas>();
    atlas->pixelSize = size;
    atlas->id = g_nextAtlasId++;
    // The same height-to-scale rule the packer applies to a positive size, so these metrics match
    // the baked glyphs.
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(size));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &lineGap);
    atlas->ascent = static_cast<float>(ascent) * scale;
    atlas->descent = static_cast<float>(descent) * scale;
    atlas->lineGap = static_cast<float>(lineGap) * scale;
    bool baked = false;
    // Doubles the side from 128 to 2048 and keeps the first that fits, so small sizes get small
    // textures.
    for (int side = 128; side <= 2048 && !baked; side *= 2)
        baked = bakeInto(impl_->bytes, size, side, *atlas);
    // The blank atlas is stored too, so a failing size is neither baked nor logged again. Its
    // glyphs have no area or advance, so nothing is drawn.
    if (!baked) {
        log::error("Could not bake font " + impl_->path + " at " + std::to_string(size) + " px");
        atlas->width = atlas->height = 1;
        atlas->pixels.assign(1, 0);
        atlas->glyphs.assign(FontAtlas::kGlyphCount, FontAtlas::Glyph{0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    atlases_.push_back(std::move(atlas));
    // Atlases are held by pointer, so references given out earlier survive growth of the list.
    return *atlases_.back();
}

glm::vec2 Font::measure(std::string_view text, float pixelSize) {
    if (text.empty() || pixelSize <= 0.0f) return glm::vec2(0.0f);
    const FontAtlas& a = atlas(pixelSize);
    const float scale = pixelSize / static_cast<float>(a.pixelSize);
    float widest = 0.0f, pen = 0.0f;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = decodeUtf8(text, i);
        if (cp == '\n') {
            widest = std::max(widest, pen);
            pen = 0.0f;
            ++lines;
            continue;
        }
        pen += a.glyphs[glyphIndex(cp)].advance;
    }
    // The last line has no newline to close it, so it is compared here.
    widest = std::max(widest, pen);
    // Descent is negative below the baseline, so subtracting adds it. With ascent 15, descent -4
    // and gap 2, a line step is 21 and two lines are 21 + 19 = 40 high.
    const float lineHeight = a.ascent - a.descent + a.lineGap;
    const float height = static_cast<float>(lines - 1) * lineHeight + (a.ascent - a.descent);
    return glm::vec2(widest, height) * scale;
}

uint32_t Font::visibleGlyphCount(std::string_view text) const {
    uint32_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = decodeUtf8(text, i);
        if (cp != '\n' && impl_->drawsPixels[glyphIndex(cp)]) ++count;
    }
    return count;
}

// Appends to out without clearing it. The quads' texture coordinates belong to the returned atlas,
// so they must be drawn with that one.
const FontAtlas& Font::layout(std::string_view text, float pixelSize, glm::vec2 position, TextAlign align,
                              TextAnchor anchor, std::vector<GlyphQuad>& out) {
    const FontAtlas& a = atlas(pixelSize);
    if (text.empty() || pixelSize <= 0.0f) return a;
    const float scale = pixelSize / static_cast<float>(a.pixelSize);
    const float ascent = a.ascent * scale;
    const float lineHeight = (a.ascent - a.descent + a.lineGap) * scale;
    const glm::vec2 block = measure(text, pixelSize);

    float baseline = position.y;  // first line, y up
    switch (anchor) {
        case TextAnchor::Baseline: break;
        case TextAnchor::Top: baseline = position.y - ascent; break;
        // With y up, position 100, block height 40 and ascent 15 give baseline 105, so the text
        // spans 120 down to 80.
        case TextAnchor::Middle: baseline = position.y + block.y * 0.5f - ascent; break;
        case TextAnchor::Bottom: baseline = position.y + block.y - ascent; break;
    }

    const float invW = 1.0f / static_cast<float>(a.width), invH = 1.0f / static_cast<float>(a.height);
    size_t lineStart = 0;
    // The <= lets an empty last line, as in "a\n", take its turn as measure() counts it; lineStart
    // then passes the end and the loop stops.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // Each line is aligned by its own width, not the block's.
        const float width = measure(line, pixelSize).x;
        float pen = position.x;
        if (align == TextAlign::Center) pen -= width * 0.5f;
        if (align == TextAlign::Right) pen -= width;
        // Whole pixels keep 1:1 atlas texels sharp.
        pen = std::round(pen);
        // Only the drawn value is rounded; baseline keeps its fraction, so errors do not build up
        // over many lines.
        const float y = std::round(baseline);
        for (size_t i = 0; i < line.size();) {
            const FontAtlas::Glyph& g = a.glyphs[glyphIndex(decodeUtf8(line, i))];
            // Spaces and blank fallback glyphs have no area: they give no quad but still advance
            // the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                GlyphQuad q;
                // Glyph offsets run downward from the baseline, so they are negated and swapped:
                // at y 100, yoff -12 and yoff2 3 span 97 to 112.
                q.p0 = {pen + g.xoff * scale, y - g.yoff2 * scale};
                q.p1 = {pen + g.xoff2 * scale, y - g.yoff * scale};
                // Atlas rows run top to bottom, so the quad's lower corner takes y1.
                q.uv0 = {static_cast<float>(g.x0) * invW, static_cast<float>(g.y1) * invH};
                q.uv1 = {static_cast<float>(g.x1) * invW, static_cast<float>(g.y0) * invH};
                out.push_back(q);
            }
            pen += g.advance * scale;
        }
        baseline -= lineHeight;
        lineStart = lineEnd + 1;
    }
    return a;
}

FontLibrary::FontLibrary(const std::string& regularPath, const std::string& boldPath)
    : regular_(Font::load(regularPath)), bold_(Font::load(boldPath)) {}

// Null only when neither face loaded, which measure() turns into a zero size.
Font* FontLibrary::face(bool bold) {
    if (bold && bold_) return bold_.get();
    return regular_ ? regular_.get() : bold_.get();
}

glm::vec2 FontLibrary::measure(std::string_view text, float pixelSize, bool bold) {
    Font* font = face(bold);
    return font ? font->measure(text, pixelSize) : glm::vec2(0.0f);
}

}  // namespace engine::render

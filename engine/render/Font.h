#pragma once
// TrueType fonts through stb_truetype, CPU side only: glyph atlases baked per pixel size,
// text measurement and layout into screen quads. The GL renderer uploads the atlases; the null
// renderer uses the same measurements so headless UI layout matches what a window would show.
//
// Covered characters: U+0020..U+00FF (ASCII and Latin-1); anything else draws as '?'.
// Text is UTF-8; '\n' starts a new line; invalid bytes draw as '?'.

#include "engine/render/RenderList.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

#ifdef __ANDROID__
/// The DejaVu fonts packaged beside the content in the app's assets (read by relative path).
inline constexpr const char* kDefaultFontPath = "fonts/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFontPath = "fonts/DejaVuSans-Bold.ttf";
#else
/// Debian's DejaVu fonts (fonts-dejavu-core).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif

struct GlyphQuad {
    glm::vec2 p0{0.0f}, p1{0.0f};    ///< bottom-left / top-right, pixels, y up
    glm::vec2 uv0{0.0f}, uv1{0.0f};  ///< atlas coordinates at p0 / p1 (v = 0 is the atlas's first row)
};

/// One baked size: a single-channel coverage bitmap plus glyph boxes.
struct FontAtlas {
    struct Glyph {
        uint16_t x0, y0, x1, y1;           ///< atlas pixels
        float xoff, yoff, xoff2, yoff2;    ///< box relative to the pen, pixels, y down
        float advance;                     ///< pixels
    };
    static constexpr uint32_t kFirstCodepoint = 32;
    static constexpr uint32_t kGlyphCount = 224;  ///< U+0020..U+00FF

    int pixelSize = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  ///< width * height coverage, row 0 first
    std::vector<Glyph> glyphs;    ///< kGlyphCount entries
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;  ///< pixels; descent is negative
    uint32_t id = 0;  ///< unique per atlas in the process, for GPU caches
};

class Font {
public:
    /// Logs an error and returns null when the file is missing or not a font.
    static std::unique_ptr<Font> load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Atlases are baked at whole pixel sizes from kMinBakedSize to kMaxBakedSize; larger text
    /// scales the largest atlas (a little soft, and rare in a phone UI).
    static constexpr int kMinBakedSize = 6;
    static constexpr int kMaxBakedSize = 128;
    /// The atlas used for text of `pixelSize`, baked on first use and kept.
    const FontAtlas& atlas(float pixelSize);
    /// Width of the widest line and height of the block, pixels.
    glm::vec2 measure(std::string_view text, float pixelSize);
    /// Appends one quad per visible glyph; returns the atlas they index.
    const FontAtlas& layout(std::string_view text, float pixelSize, glm::vec2 position, TextAlign align,
                            TextAnchor anchor, std::vector<GlyphQuad>& out);
    /// The quads layout() would make for `text`, from the outlines alone: no atlas is baked, so a
    /// headless run that never draws text never pays for one.
    uint32_t visibleGlyphCount(std::string_view text) const;
    size_t bakedAtlasCount() const { return atlases_.size(); }

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<FontAtlas>> atlases_;
};

/// The regular and bold faces used for all UI text.
class FontLibrary {
public:
    /// Loads both faces; a missing face logs once and its text is skipped.
    explicit FontLibrary(const std::string& regularPath = kDefaultFontPath,
                         const std::string& boldPath = kDefaultBoldFontPath);
    /// Falls back to the regular face when bold is missing; null when neither loaded.
    Font* face(bool bold);
    /// Zero size when no font is available.
    glm::vec2 measure(std::string_view text, float pixelSize, bool bold = false);

private:
    std::unique_ptr<Font> regular_;
    std::unique_ptr<Font> bold_;
};

/// Decodes one UTF-8 code point at `text[i]` and advances `i`; U+FFFD for invalid bytes.
uint32_t decodeUtf8(std::string_view text, size_t& i);

}  // namespace engine::render

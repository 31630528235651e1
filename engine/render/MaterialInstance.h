#pragma once
// A renderer's own copy of a material: colours, named floats and keywords. Renderers hold one
// each so that recolouring one fighter never recolours another.
//
// What the built-in lit shader reads:
//   baseColor   multiplies the lighting (alpha is used only when `transparent`)
//   emissive    added after lighting, linear 0..1 per channel
//   "_Offset"   when set: a vertical gauge, 0..1 of the mesh's height from the bottom is shown
//               at full colour, the rest darkened (the stamina gauge on hats)
//   "_RimPower" rim light strength multiplier, default 1
//   keyword "GLOW_ON": adds a bright rim and a little self-light (selected / highlighted look)
// Other floats and keywords are stored and returned for game code but not drawn.

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::render {

class MaterialInstance {
public:
    glm::vec4 baseColor{1.0f};  ///< linear RGBA, 0..1
    glm::vec3 emissive{0.0f};   ///< linear RGB added on top, 0..1 (may exceed for glow)
    bool transparent = false;   ///< blended after opaque geometry, no depth writes

    void setFloat(std::string_view name, float value);
    /// `fallback` when the float was never set.
    float getFloat(std::string_view name, float fallback = 0.0f) const;
    bool hasFloat(std::string_view name) const;
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }

private:
    // Few entries per material (usually 0-3), so flat vectors beat maps.
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::string> keywords_;
};

}  // namespace engine::render

#pragma once
// A second placement of a UI rectangle for landscape screens (wider than tall). The UiRect on the
// same object keeps its placement, read as the portrait one when this component is created;
// whenever the screen's orientation differs from the last frame's, the rectangle takes the
// placement of the new orientation before the UI is laid out. A screen turned or a window
// resized thus re-lays its widgets without code of their own.
//
// Fields left out of the data keep the portrait value (they read as NaN until then), so a
// landscape entry names only what moves:
//   { "type": "UiLandscapeRect", "anchorMin": [0.5, 0.4], "anchorMax": [0.5, 0.4] }

#include <glm/glm.hpp>

#include <limits>

#include "engine/core/Component.h"

namespace engine::ui {

class UiRect;

class UiLandscapeRect : public Component {
public:
    static constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

    glm::vec2 anchorMin{kKeep};
    glm::vec2 anchorMax{kKeep};
    glm::vec2 pivot{kKeep};
    glm::vec2 anchoredPosition{kKeep};
    glm::vec2 sizeDelta{kKeep};
    glm::vec2 scale{kKeep};

    void onCreate() override;
    void onEnable() override;  // a screen shown after a turn is placed before its first layout
    void onFrame() override;

    /// Puts the portrait or the landscape placement on the UiRect.
    void Apply(bool landscape);
    bool IsLandscape() const { return landscape_; }

private:
    struct Placement {
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    };
    Placement portrait_{};
    bool landscape_ = false;  // the placement on the UiRect now
    bool created_ = false;    // the portrait placement has been read
};

}  // namespace engine::ui

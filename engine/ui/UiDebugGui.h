#pragma once
// The on-screen implementation of engine::DebugGui: buttons and labels drawn as UI quads and text
// runs on top of every canvas, clicked with the pointer. A button reports a click on the frame a
// press that began inside its rectangle is released inside it; that frame only.
//
// The UI system runs one pass a frame: begin() (reads the pointer), the components' onDebugGui,
// then emit() when it draws. A press that begins over a button drawn in the previous pass belongs
// to the debug GUI: widgets and 3D objects beneath never see it (ownsPress()).
//
// Buffers keep their capacity across frames; a steady set of buttons allocates nothing.

#include "engine/core/DebugGui.h"
#include "engine/render/RenderList.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::input {
class InputState;
}

namespace engine::ui {

class UiDebugGui final : public DebugGui {
public:
    UiDebugGui();

    /// Starts a pass on a screen of `screen` pixels: forgets the previous pass's items.
    void begin(const input::InputState& state, glm::vec2 screen);
    /// Forgets every item (the pass is switched off).
    void clear();

    bool button(const glm::vec4& rect, std::string_view label) override;
    void label(const glm::vec4& rect, std::string_view text) override;
    glm::vec2 screenSize() const override { return screen_; }

    /// True when `point` (pixels, bottom-left origin) is over a button of the last pass.
    bool ownsPress(glm::vec2 point) const;
    /// Appends the last pass's quads and labels to `list`, in the order they were made.
    void emit(render::RenderList& list) const;
    size_t buttonCount() const { return buttons_.size(); }

private:
    struct Item {
        bool isText;
        render::UiQuad quad;
        render::TextRun run;   // run.firstChar / length index chars_
    };
    /// A top-left-origin rectangle (left, top, width, height) in bottom-left pixels.
    glm::vec4 toScreen(const glm::vec4& rect) const;
    void addText(std::string_view text, const render::TextRun& run);

    glm::vec2 screen_{0.0f};
    glm::vec2 pointer_{0.0f};
    bool held_ = false;
    bool released_ = false;
    glm::vec2 pressPoint_{0.0f};      // the press in progress (or the last one)
    glm::vec2 releasedPress_{0.0f};   // where the press released this frame began
    std::vector<Item> items_;
    std::vector<glm::vec4> buttons_;  // x, y, w, h in bottom-left pixels
    std::string chars_;
};

}  // namespace engine::ui

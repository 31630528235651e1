/*
 * Collects one pass of immediate-mode buttons and labels, then replays them into a render list.
 * begin() must come first, since it drops the old items and takes the pointer state and screen
 * size that button() and label() use. Both append to items_ in call order, while text goes into
 * the shared chars_ buffer. The results stay readable by ownsPress() and emit() until the next
 * begin() or clear().
 */
#include "engine/ui/UiDebugGui.h"

#include "engine/input/InputState.h"

#include <algorithm>

namespace engine::ui {

namespace {
// Left and bottom edges count, right and top do not, so two buttons sharing an edge never both
// take a point.
bool inside(const glm::vec4& r, glm::vec2 p) { return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w; }

const glm::vec4 kButtonColor{0.15f, 0.15f, 0.18f, 0.85f};
const glm::vec4 kButtonHeldColor{0.35f, 0.35f, 0.42f, 0.9f};
const glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

UiDebugGui::UiDebugGui() {
    items_.reserve(32);
    buttons_.reserve(16);
    chars_.reserve(512);
}

void UiDebugGui::begin(const input::InputState& state, glm::vec2 screen) {
    clear();
    screen_ = screen;
    pointer_ = state.mousePosition();
    released_ = state.mouseButtonReleasedThisFrame();
    // A release reported with a new press in the same frame ends the older press: keep where it
    // began before the new one overwrites the press point.
    releasedPress_ = pressPoint_;
    if (state.mouseButtonPressedThisFrame()) pressPoint_ = pointer_;
    held_ = state.mouseButtonHeld();
}

void UiDebugGui::clear() {
    items_.clear();
    buttons_.clear();
    chars_.clear();
}

glm::vec4 UiDebugGui::toScreen(const glm::vec4& rect) const {
    // On a screen 1000 high, a rectangle with top 20 and height 50 gets y = 1000 - 20 - 50 = 930,
    // its bottom edge.
    return {rect.x, screen_.y - rect.y - rect.w, rect.z, rect.w};
}

bool UiDebugGui::button(const glm::vec4& rect, std::string_view text) {
    const glm::vec4 r = toScreen(rect);
    buttons_.push_back(r);
    // Tests releasedPress_ and not pressPoint_, which a new press in this frame may already have
    // replaced.
    const bool clicked = released_ && inside(r, releasedPress_) && inside(r, pointer_);
    const bool heldHere = held_ && inside(r, pressPoint_) && inside(r, pointer_);

    Item quad{false, {}, {}};
    quad.quad.position = {r.x, r.y};
    quad.quad.size = {r.z, r.w};
    quad.quad.color = heldHere ? kButtonHeldColor : kButtonColor;
    quad.quad.cornerRadius = std::min(r.z, r.w) * 0.1f;
    items_.push_back(quad);

    render::TextRun run;
    run.position = {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    // A button 60 pixels high gets 21 pixel text; one 20 high would get 7 and is raised to 12.
    run.pixelSize = std::clamp(r.w * 0.35f, 12.0f, 64.0f);
    run.color = kTextColor;
    run.align = render::TextAlign::Center;
    run.anchor = render::TextAnchor::Middle;
    addText(text, run);
    return clicked;
}

void UiDebugGui::label(const glm::vec4& rect, std::string_view text) {
    const glm::vec4 r = toScreen(rect);
    render::TextRun run;
    run.position = {r.x, r.y + r.w};
    run.pixelSize = std::clamp(r.w * 0.6f, 12.0f, 64.0f);
    run.color = kTextColor;
    run.align = render::TextAlign::Left;
    run.anchor = render::TextAnchor::Top;
    addText(text, run);
}

void UiDebugGui::addText(std::string_view text, const render::TextRun& run) {
    if (text.empty()) return;
    Item item{true, {}, run};
    // An offset, not a pointer: chars_ may reallocate as later items append to it.
    item.run.firstChar = static_cast<uint32_t>(chars_.size());
    item.run.length = static_cast<uint32_t>(text.size());
    chars_.append(text);
    items_.push_back(item);
}

bool UiDebugGui::ownsPress(glm::vec2 point) const {
    for (const glm::vec4& r : buttons_)
        if (inside(r, point)) return true;
    return false;
}

void UiDebugGui::emit(render::RenderList& list) const {
    for (const Item& item : items_) {
        if (!item.isText) {
            list.addUiQuad(item.quad);
            continue;
        }
        list.addText(std::string_view(chars_).substr(item.run.firstChar, item.run.length), item.run);
    }
}

}  // namespace engine::ui

#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <string>

namespace engine::input {

namespace {
// Typed text of one frame beyond this is dropped (a stuck key or a pasted book); bytes.
constexpr std::size_t kMaxTypedBytesPerFrame = 1024;
}  // namespace

InputSystem::InputSystem() { typed_.reserve(64); }

void InputSystem::advance(float dt) {
    state_.beginFrame();
    typed_.clear();
    if (!script_.empty()) script_.update(state_, dt < 0.0f ? 0.0 : static_cast<double>(dt));
    ++framesAdvanced_;
    advancedSinceTick_ = true;
}

bool InputSystem::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) {
        typeText(event.text.text);
        return true;
    }
    if (event.type == SDL_TEXTEDITING) return true;  // composition preview; the result arrives as text
    return sdl_.handleEvent(event);
}

void InputSystem::typeText(std::string_view utf8) {
    if (typed_.size() + utf8.size() > kMaxTypedBytesPerFrame) {
        log::warning("InputSystem: more than " + std::to_string(kMaxTypedBytesPerFrame) +
                     " bytes typed in one frame; the rest is dropped");
        return;
    }
    typed_.append(utf8);
}

void InputSystem::startTextInput() {
    textInputActive_ = true;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

void InputSystem::stopTextInput() {
    textInputActive_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

void InputSystem::frame(float, float) {
    if (framesAdvanced_ > 0 && !advancedSinceTick_ && !warnedStale_) {
        warnedStale_ = true;
        log::warning("InputSystem: World::tick ran without advance(); call advance(dt) before every tick");
    }
    advancedSinceTick_ = false;
}

}  // namespace engine::input

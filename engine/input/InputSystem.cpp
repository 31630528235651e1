/*
 * Gathers one frame's input from a playback, a script or live SDL events into one shared state,
 * then records or checks it when the world ticks. A frame runs as advance(), then handleEvent() or
 * typeText(), then the tick hooks beforeFrame() and frame(). scratch_ serves both directions:
 * advance() fills it from the player, and beforeFrame() compares its time before overwriting it
 * for the recorder. playedThisFrame_ and advancedSinceTick_ tell the hooks what advance() did.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <string>

namespace engine::input {

namespace {
// Typed text of one frame beyond this is dropped (a stuck key or a pasted book); bytes.
constexpr std::size_t kMaxTypedBytesPerFrame = InputFrame::kMaxTypedBytes;

bool isInputEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING: return true;
        default: return false;
    }
}
}  // namespace

// Played frames bring up to kMaxTypedBytesPerFrame of text: reserved once, never grown per frame.
InputSystem::InputSystem() { typed_.reserve(kMaxTypedBytesPerFrame); }

void InputSystem::advance(float dt) {
    state_.beginFrame();
    typed_.clear();
    playedThisFrame_ = false;
    // A player that has run out still takes this branch, so the script does not resume after the
    // last recorded frame; state_ then keeps what beginFrame() left in it.
    if (player_) {
        if (player_->next(scratch_)) {
            state_.restore(scratch_);
            typed_.assign(scratch_.typedText());
            playedThisFrame_ = true;
        }
    } else if (!script_.empty()) {
        // A negative dt becomes 0 because ScriptedInput::update() asserts dt >= 0.
        script_.update(state_, dt < 0.0f ? 0.0 : static_cast<double>(dt));
    }
    ++framesAdvanced_;
    advancedSinceTick_ = true;
}

bool InputSystem::handleEvent(const SDL_Event& event) {
    if (player_ && isInputEvent(event)) return true;  // the recording is the only input
    if (event.type == SDL_TEXTINPUT) {
        typeText(event.text.text);
        return true;
    }
    if (event.type == SDL_TEXTEDITING) return true;  // composition preview; the result arrives as text
    return sdl_.handleEvent(event);
}

void InputSystem::typeText(std::string_view utf8) {
    // Text that does not fit is refused whole, so a UTF-8 sequence is not cut in the middle; a
    // shorter piece later in the same frame can still fit.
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

void InputSystem::startRecording(RunStart start, std::size_t expectedFrames) {
    recorder_ = std::make_unique<InputRecorder>(std::move(start), expectedFrames);
}

InputRecording InputSystem::finishRecording() {
    if (!recorder_) {
        log::warning("InputSystem: finishRecording without a recording; nothing was recorded");
        return {};
    }
    InputRecording recording = recorder_->take();
    recorder_.reset();
    return recording;
}

void InputSystem::startPlayback(InputRecording recording) {
    player_ = std::make_unique<InputPlayer>(std::move(recording));
    warnedPlaybackTime_ = false;
}

void InputSystem::beforeFrame(float unscaledDt) {
    // Has to come before the recording below, which overwrites scratch_.seconds with the ticked
    // time.
    if (playedThisFrame_ && unscaledDt != scratch_.seconds && !warnedPlaybackTime_) {
        warnedPlaybackTime_ = true;
        log::warning("InputSystem: frame " + std::to_string(player_->framesPlayed()) + " ticked " +
                     std::to_string(unscaledDt) + " s where the recording has " + std::to_string(scratch_.seconds) +
                     " s; the replay will not match the recorded run");
    }
    if (recorder_) {
        state_.capture(scratch_);
        scratch_.seconds = unscaledDt;
        scratch_.setTypedText(typed_);
        recorder_->record(scratch_);
    }
}

void InputSystem::frame(float, float) {
    // Stays quiet until the first advance(), so a world that never advances its input gets no
    // warning.
    if (framesAdvanced_ > 0 && !advancedSinceTick_ && !warnedStale_) {
        warnedStale_ = true;
        log::warning("InputSystem: World::tick ran without advance(); call advance(dt) before every tick");
    }
    advancedSinceTick_ = false;
}

}  // namespace engine::input

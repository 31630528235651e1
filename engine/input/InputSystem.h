#pragma once
// The input facility of a world: owns the frame's InputState and the sources that feed it (SDL
// events from the application, a ScriptedInput for tests and the headless autopilot), plus the
// text typed this frame for text fields.
//
//   auto& input = world.getOrAddSystem<input::InputSystem>();
//   // every frame, BEFORE world.tick():
//   input.advance(dt);                                   // ages last frame, applies the script
//   while (SDL_PollEvent(&e)) if (!input.handleEvent(e)) handleOther(e);
//   world.tick(dt);                                      // components read input.state()
//
// Frame rule: advance() must run once per frame before World::tick, and SDL events must be fed
// after it. The world has no step before the components' onFrame, so the frame's owner (the
// application loop, a test, the headless runner) does it. A tick without an advance() once the
// system has been advanced logs one warning: presses would otherwise repeat frame after frame.
//
// Recording and playback: while recording, every tick's input (the state and the typed text as
// the components read them, whichever source fed them, and the tick's frame time) is appended
// to an InputRecorder when the tick begins (beforeFrame). While playing back, advance() restores
// the next recorded frame instead of running the script, and SDL's input events are dropped, so
// the components see exactly the recorded frames; the frame's owner ticks with
// nextPlaybackSeconds() (a tick at another time logs one warning: the run will not match).
//
// Text: typed text (SDL_TEXTINPUT events or typeText()) collects per frame in typedText() and is
// cleared by advance(). startTextInput() asks SDL for text events (on a phone it opens the
// system keyboard) when SDL's video subsystem runs; headless it only records the request.

#include "engine/core/EngineSystem.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputSource.h"

#include <memory>
#include <string>
#include <string_view>

union SDL_Event;

namespace engine::input {

class InputSystem final : public EngineSystem {
public:
    InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    InputState& state() { return state_; }
    const InputState& state() const { return state_; }

    /// Starts this frame's input (see the file comment): InputState::beginFrame(), clears the
    /// typed text, then applies the script's events due now and moves its clock on by `dt`
    /// (seconds, >= 0; the frame time about to be ticked).
    void advance(float dt);

    /// Feeds one SDL event (after advance()). True when it was input consumed here: touches,
    /// mouse, tracked keys, window size and focus (through SdlInputSource) and text input.
    bool handleEvent(const SDL_Event& event);
    SdlInputSource& sdlSource() { return sdl_; }

    /// The script played by advance(); empty by default (plays nothing).
    ScriptedInput& script() { return script_; }
    void setScript(ScriptedInput script) { script_ = std::move(script); }

    // ---- Text ---------------------------------------------------------------------------------
    /// UTF-8 text typed this frame, in order.
    std::string_view typedText() const { return typed_; }
    /// Adds typed text to this frame (tests, on-screen keyboards, the SDL source).
    void typeText(std::string_view utf8);
    /// A text field took focus / lost it. Nested calls are not counted: the last call wins.
    void startTextInput();
    void stopTextInput();
    bool textInputActive() const { return textInputActive_; }

    // ---- Recording and playback (see the file comment) --------------------------------------
    /// Records every later tick; a recording already running is replaced.
    void startRecording(RunStart start, std::size_t expectedFrames = 0);
    /// Null when not recording.
    const InputRecorder* recorder() const { return recorder_.get(); }
    /// The frames recorded so far; recording stops. Empty (with a warning) when none was running.
    InputRecording finishRecording();

    /// Plays `recording` from the next advance() on, in place of the script and SDL input.
    void startPlayback(InputRecording recording);
    /// Null when not playing back.
    const InputPlayer* player() const { return player_.get(); }
    /// True while a playback has frames left to play.
    bool playbackFramesLeft() const { return player_ && !player_->finished(); }
    /// The frame time to tick the next played frame with, seconds; 0 when none is left.
    float nextPlaybackSeconds() const { return player_ ? player_->nextFrameSeconds() : 0.0f; }

    /// Records the tick's frame, or checks its time against the played one.
    void beforeFrame(float unscaledDt) override;
    /// Checks the frame rule (see the file comment).
    void frame(float dt, float unscaledDt) override;

    /// Frames advanced so far.
    uint64_t framesAdvanced() const { return framesAdvanced_; }

private:
    InputState state_;
    SdlInputSource sdl_{state_};
    ScriptedInput script_;
    std::string typed_;  // capacity kept across frames
    std::unique_ptr<InputRecorder> recorder_;
    std::unique_ptr<InputPlayer> player_;
    InputFrame scratch_;          // the frame being recorded or played (no allocation per frame)
    bool playedThisFrame_ = false;
    bool warnedPlaybackTime_ = false;
    bool textInputActive_ = false;
    uint64_t framesAdvanced_ = 0;
    bool advancedSinceTick_ = false;
    bool warnedStale_ = false;
};

}  // namespace engine::input

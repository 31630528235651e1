#pragma once
// A match in play pauses by itself when the player turns away from it: the window loses its
// focus or is minimised, or the app goes to the background (a call, the home button). The pause
// screen shows, as if the pause button had been pressed. When the window or app comes back, a
// pause made here is lifted again; a pause the player made stays until the player resumes.
//
// Only a match in play is paused: the menu, the end screens and a game already paused are left
// as they are. Going to the background also writes the save (a phone may end a background app
// without warning) and silences every sound until the app is back, whatever screen it is on.

// It reads the player's attention from the frame's input (InputState::focused, which the SDL
// source keeps from the window's focus, minimise and the app's lifecycle events), so that a
// replay, whose input is the recorded frames, pauses and resumes on the same frames as the run.

namespace engine::input {
class InputState;
}

class FocusPause {
public:
    /// Once a frame, once its input is complete: acts when the player turned away or came back
    /// since the previous call (a change there and back within one frame changes nothing).
    void update(const engine::input::InputState& input);

    bool pausedByFocus() const { return pausedByFocus_; }
    bool inBackground() const { return inBackground_; }

private:
    void turnAway();
    void comeBack();
    void enterBackground();
    void leaveBackground();

    bool wasFocused_ = true;
    bool pausedByFocus_ = false;
    bool inBackground_ = false;
};

#pragma once
// A match in play pauses by itself when the player turns away from it: the window loses its
// focus or is minimised, or the app goes to the background (a call, the home button). The pause
// screen shows, as if the pause button had been pressed. When the window or app comes back, a
// pause made here is lifted again; a pause the player made stays until the player resumes.
//
// Only a match in play is paused: the menu, the end screens and a game already paused are left
// as they are.

union SDL_Event;

class FocusPause {
public:
    /// `windowId`: the SDL id of the game's window; window events of other windows are ignored.
    explicit FocusPause(unsigned windowId) : windowId_(windowId) {}

    /// Looks at every SDL event of the frame; acts on focus, minimise and lifecycle events.
    void handleEvent(const SDL_Event& event);

    bool pausedByFocus() const { return pausedByFocus_; }

private:
    void turnAway();
    void comeBack();

    unsigned windowId_;
    bool pausedByFocus_ = false;
};

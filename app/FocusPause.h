#pragma once
// A match in play pauses by itself when the player turns away from it: the window loses its
// focus or is minimised, or the app goes to the background (a call, the home button). The pause
// screen shows, as if the pause button had been pressed. When the window or app comes back, a
// pause made here is lifted again; a pause the player made stays until the player resumes.
//
// Only a match in play is paused: the menu, the end screens and a game already paused are left
// as they are. Going to the background also writes the save (a phone may end a background app
// without warning) and silences every sound until the app is back, whatever screen it is on.

union SDL_Event;

class FocusPause {
public:
    /// `windowId`: the SDL id of the game's window; window events of other windows are ignored.
    explicit FocusPause(unsigned windowId) : windowId_(windowId) {}

    /// Looks at every SDL event of the frame; acts on focus, minimise and lifecycle events.
    void handleEvent(const SDL_Event& event);

    bool pausedByFocus() const { return pausedByFocus_; }
    bool inBackground() const { return inBackground_; }

private:
    void turnAway();
    void comeBack();
    void enterBackground();
    void leaveBackground();

    unsigned windowId_;
    bool pausedByFocus_ = false;
    bool inBackground_ = false;
};

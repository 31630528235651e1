#pragma once
// One run of the game: the world, its facilities and the loaded first scene. The same session
// serves the window, the headless runner and screenshot runs; only the frame source differs.

#include <memory>
#include <optional>

#include "FocusPause.h"
#include "LevelSave.h"
#include "RunOptions.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"

namespace engine::render {
class Window;
}

class GameSession {
public:
    /// `window` may be null (headless: null renderer, scripted input only).
    GameSession(const RunOptions& options, engine::render::Window* window);
    ~GameSession();

    /// False (logged) when the content or the first scene could not be loaded, or the run was
    /// to be recorded and its start cannot be kept. With `record` set, recording starts here.
    bool start();
    /// One frame of `seconds` real time: the input frame starts, the window's queued SDL
    /// events (when there is a window) are fed to it, then the world ticks.
    void frame(float seconds);
    void present();
    bool screenshot(const std::string& path);
    bool autopilotFinished();
    /// True when the run's recording cannot take more frames: the run should end here.
    bool recordingFull();
    /// With `record` set: prints the final state and writes the replay file (once; the
    /// destructor does it for a run that did not). False when the file could not be written.
    bool finishRecording();
    /// True while the match is paused because the player turned away from the window: the
    /// window loop may then wait for events instead of drawing frames nobody sees.
    bool awayFromWindow() const { return focusPause_.pausedByFocus(); }

    engine::World& world() { return *world_; }

private:
    RunOptions options_;
    engine::render::Window* window_;
    LevelSave levelSave_;  // outlives the world, which reads and writes the save through it
    FocusPause focusPause_;  // headless too: a replay's recorded frames may turn away
    engine::platform::Haptics haptics_;  // outlives the world: components vibrate through it
    std::unique_ptr<engine::World> world_;
    bool autopilotRefused_ = false;  // start() then fails: nothing runs
    bool recording_ = false;         // start() began recording; finishRecording() has not run
    bool levelSaveRefused_ = false;  // --level could not be set up: start() fails
};

#include <CLI/CLI.hpp>

#include "HeadlessRun.h"
#include "WindowRun.h"

int main(int argc, char** argv) {
    CLI::App app{"Hat Arena"};
    RunOptions options;
    app.add_flag("--headless", options.headless, "Run without window or sound and print a summary");
    app.add_option("--content", options.contentDir, "Folder of the game's data")->check(CLI::ExistingDirectory);
    app.add_option("--scene", options.scene, "Build index of the first scene")->check(CLI::NonNegativeNumber);
    app.add_option("--frames", options.frames, "Frames to run (headless; 0 in a window: until closed)")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the run's random numbers");
    app.add_option("--width", options.width, "Window or screenshot width in pixels")->check(CLI::PositiveNumber);
    app.add_option("--height", options.height, "Window or screenshot height in pixels")->check(CLI::PositiveNumber);
    app.add_option("--screenshot", options.screenshot, "Render offscreen and write the last frame as PNG");
    app.add_option("--autopilot", options.autopilot, "Scripted input (JSON) played from the first frame")->check(CLI::ExistingFile);
    bool windowFramesGiven = false;
    app.callback([&] { windowFramesGiven = app.count("--frames") > 0; });
    CLI11_PARSE(app, argc, argv);

    if (options.headless || !options.screenshot.empty()) return runHeadless(options);
    if (!windowFramesGiven) options.frames = 0;
    return runWindow(options);
}

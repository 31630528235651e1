#include <CLI/CLI.hpp>

#include "HeadlessRun.h"

int main(int argc, char** argv) {
    CLI::App app{"Hat Arena"};
    HeadlessRunOptions headless;
    bool runHeadlessMode = false;
    app.add_flag("--headless", runHeadlessMode, "Run without window or sound and print a summary");
    app.add_option("--content", headless.contentDir, "Folder of the game's data")->check(CLI::ExistingDirectory);
    app.add_option("--scene", headless.scene, "Build index of the scene to load")->check(CLI::NonNegativeNumber);
    app.add_option("--frames", headless.frames, "Frames to run headless")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", headless.seed, "Seed of the run's random numbers");
    CLI11_PARSE(app, argc, argv);

    // The windowed game comes with the renderer and UI; until then both modes run headless.
    return runHeadless(headless);
}

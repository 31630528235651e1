#include <CLI/CLI.hpp>
#include <SDL_main.h>  // on a phone SDL's activity enters the game here, as SDL_main

#include <charconv>
#include <climits>
#include <memory>
#include <string>

#include "HeadlessRun.h"
#include "ReplayRun.h"
#include "WindowRun.h"
#include "engine/core/ContentSource.h"
#include "engine/platform/SdlContentFiles.h"

namespace {

// The seed must be the whole number given: CLI11's own conversion wraps "-1" to 2^64 - 1 and
// clamps larger values, which would quietly run another match than the one asked for.
std::string parseSeed(const std::string& text, uint64_t& seed) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, seed);
    if (text.empty() || error != std::errc() || rest != end)
        return "expected a whole number from 0 to 18446744073709551615, found \"" + text + "\"";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Hat Arena"};
    RunOptions options;
    app.add_flag("--headless", options.headless, "Run without window or sound and print a summary");
    app.add_option("--content", options.contentDir, "Folder of the game's data")->check(CLI::ExistingDirectory);
    // Explicit ranges: CLI11's sign checks report their bound as the whole of the largest double.
    auto* scene = app.add_option("--scene", options.scene, "Build index of the first scene")->check(CLI::Range(0, INT_MAX));
    auto* frames = app.add_option("--frames", options.frames, "Frames to run (headless and screenshots; 0 in a window: until closed)")
        ->check(CLI::Range(0, INT_MAX));
    std::string seedText;
    auto* seed = app.add_option("--seed", seedText, "Seed of the run's random numbers (0 to 2^64 - 1)")
        ->check(CLI::Validator([&](std::string& text) { return parseSeed(text, options.seed); }, "SEED"));
    auto* width = app.add_option("--width", options.width, "Window or screenshot width in pixels")->check(CLI::Range(1, 16384));
    auto* height = app.add_option("--height", options.height, "Window or screenshot height in pixels")->check(CLI::Range(1, 16384));
    auto* screenshot = app.add_option("--screenshot", options.screenshot, "Render offscreen and write the last frame as PNG");
    auto* level = app.add_option("--level", options.level, "Start at this level on a temporary save (the real save is untouched)")
                      ->check(CLI::Range(1, INT_MAX));
    auto* autopilot = app.add_option("--autopilot", options.autopilot, "Scripted input (JSON) played from the first frame")
                          ->check(CLI::ExistingFile);
    auto* record = app.add_option("--record", options.record, "Write the run's replay file (its input and final state)");
    // A replay runs what its file says: options that would change the run are refused with it.
    app.add_option("--replay", options.replay, "Play a replay file back headless and check its final state")
        ->check(CLI::ExistingFile)
        ->excludes(scene, frames, seed, width, height, screenshot, level, autopilot, record);
    bool windowFramesGiven = false;
    app.callback([&] { windowFramesGiven = app.count("--frames") > 0; });
    CLI11_PARSE(app, argc, argv);

    // Designer data through SDL's file streams, as on a phone, where they read the asset store.
    engine::setContentSource(std::make_shared<engine::platform::SdlContentFiles>(options.contentDir));
    if (!options.replay.empty()) return runReplay(options);
    if (options.headless || !options.screenshot.empty()) return runHeadless(options);
    if (!windowFramesGiven) options.frames = 0;
    return runWindow(options);
}

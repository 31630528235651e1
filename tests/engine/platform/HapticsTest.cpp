/*
 * Tests the parsing of haptic clips and their playback. JSON text becomes a HapticClip or a single
 * logged error that names the file, the path and the field. A clip then goes to Haptics::play, and
 * update moves playback on by the seconds it is given, so no test waits for real time. Without a
 * device a play shows only as a log line; with one, RecordingDevice turns the hardware calls into
 * text that is compared in order.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine::platform {
namespace {

TEST(HapticClip, ParsesPulsesInStartOrderWithDefaultSharpness) {
    // The later pulse comes first in the JSON, so the checks below hold only if parsing sorts by
    // start time.
    const auto clip = parseHapticClip(R"({"name": "hit", "pulses": [
        {"startSeconds": 0.2, "durationSeconds": 0.1, "intensity": 0.5},
        {"startSeconds": 0.0, "durationSeconds": 0.05, "intensity": 1, "sharpness": 0.9}]})",
                                      "hit_clip.json");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "hit");
    ASSERT_EQ(clip->pulses.size(), 2u);
    EXPECT_FLOAT_EQ(clip->pulses[0].startSeconds, 0.0f);
    EXPECT_FLOAT_EQ(clip->pulses[0].sharpness, 0.9f);
    EXPECT_FLOAT_EQ(clip->pulses[1].startSeconds, 0.2f);
    EXPECT_FLOAT_EQ(clip->pulses[1].intensity, 0.5f);
    // This pulse gives no sharpness, so it gets the default of 0.5.
    EXPECT_FLOAT_EQ(clip->pulses[1].sharpness, 0.5f);
    // The clip lasts until its last pulse ends: 0.2 + 0.1 = 0.3 s.
    EXPECT_FLOAT_EQ(clip->durationSeconds(), 0.3f);
}

// A bare array has no place for a name field, so the file name without its extension is used.
TEST(HapticClip, BareArrayFileTakesItsNameFromTheFile) {
    const auto clip = loadHapticClip(HAT_TEST_DATA_DIR "/buzz.json");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "buzz");
    ASSERT_EQ(clip->pulses.size(), 2u);
    EXPECT_FLOAT_EQ(clip->pulses[0].intensity, 1.0f);
    EXPECT_FLOAT_EQ(clip->durationSeconds(), 0.15f);
}

TEST(HapticClip, BadClipsAreReportedWithFilePathAndField) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Paths follow the layout of the JSON: /pulses/0 in the object form, /0 in a bare array. The
    // cases with a misspelt field also lack the correct one, and the unknown field is what gets
    // reported.
    const Case cases[] = {
        {R"({"pulses": [)", "clip.json: /: not valid JSON"},
        {R"({"pulses": 1})", "clip.json: /pulses: expected an array of pulses"},
        {R"({"name": "x"})", "clip.json: /pulses: missing"},
        {R"({"pulse": []})", "clip.json: /pulse: unknown field"},
        {R"({"pulses": [3]})", "clip.json: /pulses/0: expected an object"},
        {R"([{"durationSeconds": 1, "intensity": 1}])", "clip.json: /0.startSeconds: missing"},
        {R"({"pulses": [{"startSeconds": 0, "durationSeconds": 0, "intensity": 1}]})",
         "clip.json: /pulses/0.durationSeconds: expected a number > 0"},
        {R"({"pulses": [{"startSeconds": -1, "durationSeconds": 1, "intensity": 1}]})",
         "clip.json: /pulses/0.startSeconds: expected a number >= 0"},
        {R"({"pulses": [{"startSeconds": 0, "durationSeconds": 1, "intensity": 1.5}]})",
         "clip.json: /pulses/0.intensity: expected a number in 0..1"},
        {R"({"pulses": [{"startSeconds": 0, "durationSeconds": 1, "intensity": 1, "sharpness": "high"}]})",
         "clip.json: /pulses/0.sharpness: expected a number, found string"},
        {R"({"pulses": [{"startSeconds": 0, "durationSeconds": 1, "intensty": 1}]})",
         "clip.json: /pulses/0.intensty: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        EXPECT_FALSE(parseHapticClip(c.json, "clip.json"));
        const auto errors = log.texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // Compares only the beginning, so a message may go on with details such as those of the
        // JSON parser.
        EXPECT_EQ(errors[0].substr(0, std::string(c.error).size()), c.error);
    }
}

TEST(HapticClip, MissingFileIsReported) {
    LogCapture log;
    EXPECT_FALSE(loadHapticClip("/nonexistent/hit.json"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "hit.json: cannot open haptic clip /nonexistent/hit.json"));
}

// The values of a pulse are, in order, start, duration, intensity and sharpness.
HapticClip clip(std::string name, std::vector<HapticPulse> pulses) { return HapticClip{std::move(name), std::move(pulses)}; }

TEST(Haptics, WithoutADeviceEveryPlayLogsOneInformationLineAndNothingWorse) {
    LogCapture log;
    Haptics haptics;
    const HapticClip hit = clip("hit", {{0.0f, 0.1f, 1.0f, 0.5f}});
    haptics.play(hit);
    haptics.update(0.05f);
    haptics.play(hit);
    haptics.stop();
    // Two plays, an update and a stop give just the two play lines: stopping logs nothing.
    EXPECT_FALSE(haptics.isPlaying());
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{LogLevel::Information, "Haptics: playing hit (no haptic device)"},
                                                 {LogLevel::Information, "Haptics: playing hit (no haptic device)"}}));

    log.clear();
    haptics.setEnabled(false);
    haptics.play(hit);
    EXPECT_TRUE(log.lines().empty());
}

/// Records what the player asks of the hardware.
class RecordingDevice final : public HapticDevice {
public:
    // Keeps a reference, so the vector must outlive the device.
    explicit RecordingDevice(std::vector<std::string>& calls) : calls_(calls) {}
    std::string name() const override { return "recorder"; }
    void rumble(float low, float high, float seconds) override {
        // Fixed decimals hide float rounding, so calls can be compared as exact text. snprintf
        // would cut a longer line to fit the buffer.
        char line[64];
        std::snprintf(line, sizeof line, "rumble %.2f %.2f %.3f", low, high, seconds);
        calls_.push_back(line);
    }
    void stop() override { calls_.push_back("stop"); }

private:
    std::vector<std::string>& calls_;
};

class HapticsOnADevice : public ::testing::Test {
protected:
    HapticsOnADevice() {
        LogCapture quiet;
        haptics.setDevice(std::make_unique<RecordingDevice>(calls));
    }
    // Declared before haptics and so destroyed after it: the device that haptics owns can still
    // record a call while it is being torn down.
    std::vector<std::string> calls;
    Haptics haptics;
};

TEST_F(HapticsOnADevice, PulsesStartAtTheirTimesAsFramesPass) {
    // Sharpness moves strength from the heavy motor (low) to the light one (high).
    haptics.play(clip("pattern", {{0.0f, 0.1f, 1.0f, 0.0f}, {0.25f, 0.1f, 0.8f, 0.5f}, {0.5f, 0.2f, 0.5f, 1.0f}}));
    // The pulse at 0 s starts inside play, before any update. Sharpness 0 drives only the low
    // motor, 0.5 drives both at the full intensity, and 1 only the high one.
    EXPECT_EQ(calls, (std::vector<std::string>{"rumble 1.00 0.00 0.100"}));
    EXPECT_TRUE(haptics.isPlaying());

    // At 0.2 s the first pulse is over and the second not yet due. No stop is sent, because the
    // device was given the duration with the rumble.
    haptics.update(0.2f);
    EXPECT_EQ(calls.size(), 1u);
    haptics.update(0.1f);  // 0.3 s: the second pulse is 0.05 s late and plays what is left of it
    EXPECT_EQ(calls.back(), "rumble 0.80 0.80 0.050");
    // The third pulse began at 0.5 s, so 0.1 s of its 0.2 s is left.
    haptics.update(0.3f);  // 0.6 s
    EXPECT_EQ(calls.back(), "rumble 0.00 0.50 0.100");
    EXPECT_TRUE(haptics.isPlaying());
    haptics.update(0.2f);  // 0.8 s: past the end of the clip (0.7 s)
    EXPECT_FALSE(haptics.isPlaying());
    // Reaching the end of the clip sends no stop either.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(HapticsOnADevice, PulsesWhollyMissedInALongFrameAreSkipped) {
    haptics.play(clip("burst", {{0.1f, 0.05f, 1.0f, 0.5f}, {0.2f, 0.5f, 1.0f, 0.5f}}));
    // At 0.3 s the first pulse (0.1 to 0.15 s) is over and is never sent. The second runs from 0.2
    // to 0.7 s, so 0.4 s remains.
    haptics.update(0.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"rumble 1.00 1.00 0.400"}));
}

TEST_F(HapticsOnADevice, StopAndSwitchingOffStopTheDeviceAndTheClip) {
    const HapticClip longBuzz = clip("long", {{0.0f, 1.0f, 1.0f, 0.5f}, {0.5f, 1.0f, 1.0f, 0.5f}});
    haptics.play(longBuzz);
    haptics.stop();
    // The second pulse was due at 0.5 s, so it would show up here if stop had left the clip
    // running.
    haptics.update(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"rumble 1.00 1.00 1.000", "stop"}));

    calls.clear();
    haptics.play(longBuzz);
    // Switching off stops the running clip at once, and the play that follows is ignored.
    haptics.setEnabled(false);
    haptics.play(longBuzz);
    haptics.update(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"rumble 1.00 1.00 1.000", "stop"}));
    EXPECT_FALSE(haptics.isPlaying());
}

TEST_F(HapticsOnADevice, PlayRestartsFromTheBeginningOfTheNewClip) {
    haptics.play(clip("a", {{0.0f, 1.0f, 0.2f, 0.5f}}));
    haptics.update(0.5f);
    // The first clip still has 0.5 s to run, so the device is stopped before the new pulse starts.
    haptics.play(clip("b", {{0.0f, 0.3f, 0.6f, 0.5f}}));
    EXPECT_EQ(calls, (std::vector<std::string>{"rumble 0.20 0.20 1.000", "stop", "rumble 0.60 0.60 0.300"}));
    EXPECT_EQ(haptics.clipName(), "b");
}

}  // namespace
}  // namespace engine::platform

/*
 * Checks the audio engine on its own, through handles and settings, without worlds or components.
 * A test creates a source, sets its pose, plays it and pulls samples, then compares RMS levels or
 * counts zero crossings against values worked out from the stated law. Playback advances as
 * samples are pulled, or with update() when the output is silent; update() is also what collects
 * sounds that ended by themselves. Further tests cover the voice pool, slot reuse, the kinds of
 * output and two engines running on separate threads.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipGenerator.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

// The test runner sets this too; a binary started by hand must not reach for a sound card.
const bool kNullDriver = (setenv("ALSOFT_DRIVERS", "null", 0), true);

constexpr int kRate = 48000;
constexpr int kSettle = 2048;  // frames discarded after a change: the mixer ramps gains over a block
constexpr int kWindow = 4800;  // 0.1 s: a whole number of cycles of the 440 Hz test tone

// The voice count is a parameter so that the pool tests can run out of voices with two or four
// instead of 32.
AudioEngineConfig loopback(int voices = 32) {
    AudioEngineConfig config;
    config.output = AudioOutput::Loopback;
    config.loopbackSampleRate = kRate;
    config.voiceCount = voices;
    return config;
}

/// RMS over both channels of the next window, after letting the last change settle.
double measure(AudioEngine& engine) {
    // Pulling samples is also what makes time pass, so a call advances playback by 6848 frames,
    // about 0.14 s. Clips measured more than once should loop.
    engine.renderSamples(kSettle);
    return testing::rms(engine.renderSamples(kWindow));
}

AudioSourceSettings withClip(std::shared_ptr<const AudioClip> clip, bool loop = false) {
    AudioSourceSettings s;
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
}
AudioSourceSettings looping(std::shared_ptr<const AudioClip> clip) { return withClip(std::move(clip), true); }

// A test gets its own engine, so its sources, group volumes and listener pose start from the
// defaults. The one-second tone holds 440 whole cycles and loops without a break at the seam.
class AudioEngineTest : public ::testing::Test {
protected:
    AudioEngine engine{loopback()};
    std::shared_ptr<const AudioClip> tone = testing::steadyTone(440.0f, 1.0f);
};

TEST_F(AudioEngineTest, LoopbackOpensAtTheRequestedRate) {
    ASSERT_EQ(engine.output(), AudioOutput::Loopback);
    EXPECT_EQ(engine.sampleRate(), kRate);
    // The count is in samples, not frames: 256 frames of two interleaved channels make 512 values.
    EXPECT_EQ(engine.renderSamples(256).size(), 512u);
    EXPECT_EQ(testing::rms(engine.renderSamples(256)), 0.0);  // nothing plays yet
}

TEST_F(AudioEngineTest, FartherSourceIsQuieterByItsRolloffLaw) {
    struct Case {
        const char* what;
        RolloffMode mode;
        float minDistance, maxDistance, blend, nearDistance, farDistance;
        double expectedRatio;  // far RMS / near RMS, from the law written out
    };
    // Inside the minimum, 0.5 m and 2 m both give full gain. Past the maximum the distance is held
    // at 10 m, so 10 m and 40 m both give 0.1. Half blend mixes 0.5 of the flat level with 0.5 of
    // the law: 1 at 1 m and 0.5 + 0.125 = 0.625 at 4 m.
    const Case cases[] = {
        // Inverse distance: min / (min + (d - min)).
        {"twice the distance", RolloffMode::Logarithmic, 2.0f, 100.0f, 1.0f, 4.0f, 8.0f, (2.0 / 8.0) / (2.0 / 4.0)},
        {"inside min distance", RolloffMode::Logarithmic, 2.0f, 100.0f, 1.0f, 0.5f, 2.0f, 1.0},
        {"beyond max distance", RolloffMode::Logarithmic, 1.0f, 10.0f, 1.0f, 10.0f, 40.0f, 1.0},
        // Linear: 1 - (d - min) / (max - min).
        {"linear", RolloffMode::Linear, 1.0f, 11.0f, 1.0f, 3.0f, 6.0f, 0.5 / 0.8},
        // Custom curve 1 - d / max, applied by the engine.
        {"custom", RolloffMode::Custom, 1.0f, 20.0f, 1.0f, 4.0f, 8.0f, 0.6 / 0.8},
        // Half 2D: the gain is half full, half the law.
        {"half blend", RolloffMode::Logarithmic, 1.0f, 100.0f, 0.5f, 1.0f, 4.0f, 0.5 + 0.5 * 0.25},
    };
    for (const Case& c : cases) {
        AudioSourceSettings s = looping(tone);
        s.rolloffMode = c.mode;
        s.minDistance = c.minDistance;
        s.maxDistance = c.maxDistance;
        s.spatialBlend = c.blend;
        // Set for all the rows but used only in Custom mode; the expected ratios of the other rows
        // come from their own laws.
        s.customRolloff = {{0.0f, 1.0f}, {1.0f, 0.0f}};
        const SourceHandle source = engine.createSource(s);
        // Straight to the listener's left, so the direction is the same at both distances.
        engine.setPosition(source, {-c.nearDistance, 0.0f, 0.0f});
        engine.play(source);
        const double nearRms = measure(engine);
        engine.setPosition(source, {-c.farDistance, 0.0f, 0.0f});
        const double farRms = measure(engine);
        ASSERT_GT(nearRms, 0.01) << c.what;
        EXPECT_NEAR(farRms / nearRms, c.expectedRatio, 2e-3) << c.what;
        // Removes the looping tone so that it does not add to the next row's levels.
        engine.destroySource(source);
    }
}

TEST_F(AudioEngineTest, DistanceIsMeasuredFromTheListener) {
    AudioSourceSettings s = looping(tone);
    s.spatialBlend = 1.0f;
    s.minDistance = 1.0f;
    const SourceHandle source = engine.createSource(s);
    // The source stays here, about 10.2 m from the origin, while the listener moves. If distance
    // were taken from the origin, the two levels would be equal and not 1 to 0.25.
    engine.setPosition(source, {10.0f, 0.0f, -2.0f});
    ListenerPose pose;
    pose.position = {9.0f, 0.0f, -2.0f};  // 1 m away
    engine.setListener(pose);
    engine.play(source);
    const double near = measure(engine);
    pose.position = {6.0f, 0.0f, -2.0f};  // 4 m away, same direction
    engine.setListener(pose);
    EXPECT_NEAR(measure(engine) / near, 0.25, 2e-3);
}

TEST_F(AudioEngineTest, GroupVolumeScalesAndMutingSilencesOnlyThatGroup) {
    AudioSourceSettings effect = looping(tone);
    effect.mixerGroup = "SFX";
    AudioSourceSettings music = looping(testing::steadyTone(440.0f, 1.0f));
    music.mixerGroup = "Music";
    const SourceHandle sfxSource = engine.createSource(effect);
    engine.play(sfxSource);
    const double full = measure(engine);

    ASSERT_TRUE(engine.setGroupVolume("SFX", 0.5f));
    EXPECT_NEAR(measure(engine) / full, 0.5, 1e-3);
    // Volumes multiply down the group tree: 0.5 on SFX and 0.5 on Master leave 0.25.
    ASSERT_TRUE(engine.setGroupVolume("Master", 0.5f));
    EXPECT_NEAR(measure(engine) / full, 0.25, 1e-3);

    const SourceHandle musicSource = engine.createSource(music);
    engine.play(musicSource);
    engine.setGroupMuted("SFX", true);
    // With the music stopped, only the muted effect is left, so silence in the next window can
    // come only from the mute.
    engine.stop(musicSource);
    EXPECT_EQ(measure(engine), 0.0);
    engine.play(musicSource);
    EXPECT_GT(measure(engine), 0.01);  // music is not in the muted group
    engine.setGroupMuted("Master", true);
    EXPECT_EQ(measure(engine), 0.0);
}

TEST_F(AudioEngineTest, UnknownGroupsAreReportedAndFallBackToMaster) {
    LogCapture log;
    AudioSourceSettings s = looping(tone);
    s.mixerGroup = "Voices";
    const SourceHandle source = engine.createSource(s);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "AudioEngine: unknown mixer group 'Voices'; the source uses Master"));
    EXPECT_FALSE(engine.setGroupVolume("Voices", 0.2f));
    // The name was refused as a volume target just before, and is accepted now. Adding it twice,
    // or under a parent that does not exist, returns false.
    EXPECT_TRUE(engine.addMixerGroup("Voices", "SFX"));
    EXPECT_FALSE(engine.addMixerGroup("Voices"));
    EXPECT_FALSE(engine.addMixerGroup("Orphan", "Nowhere"));
    engine.play(source);
    // The source still plays, so silence at zero Master volume shows that the fallback left it
    // attached to the group tree.
    engine.setGroupVolume("Master", 0.0f);
    EXPECT_EQ(measure(engine), 0.0);
}

TEST_F(AudioEngineTest, StereoPanPutsA2DSoundInOneChannel) {
    for (const float pan : {-1.0f, 1.0f}) {
        AudioSourceSettings s = looping(tone);
        s.stereoPan = pan;
        const SourceHandle source = engine.createSource(s);
        engine.play(source);
        engine.renderSamples(kSettle);
        const auto block = engine.renderSamples(kWindow);
        // Channel 0 is left and channel 1 is right, so 1 - loud is the opposite channel, which
        // should be empty at full pan.
        const int loud = pan < 0.0f ? 0 : 1;
        EXPECT_GT(testing::rms(block, loud), 0.3) << pan;
        EXPECT_LT(testing::rms(block, 1 - loud), 1e-4) << pan;
        engine.destroySource(source);
    }
}

TEST_F(AudioEngineTest, RenderedToneHasItsFrequencyAcrossSampleRates) {
    struct Case {
        Waveform wave;
        float hz;
        int clipRate;
    };
    // The clip rates differ from the 48000 Hz output, so the engine has to resample. A clip played
    // back at the wrong rate would show at once: 22050 Hz data read at 48000 Hz would sound more
    // than twice as high.
    for (const Case c : {Case{Waveform::Sine, 440.0f, 48000}, Case{Waveform::Sine, 523.25f, 22050},
                         Case{Waveform::Square, 300.0f, 44100}, Case{Waveform::Triangle, 660.0f, 16000}}) {
        const SourceHandle source =
            engine.createSource(looping(testing::steadyTone(c.hz, 1.0f, c.clipRate, 0.5f, c.wave)));
        engine.play(source);
        engine.renderSamples(kSettle);
        const auto block = engine.renderSamples(kRate);  // one second
        // One second of sound makes the count equal to the frequency; the 0.5 % margin is 2.2
        // crossings at 440 Hz and covers the partial cycles at the ends of the window.
        EXPECT_NEAR(testing::risingCrossings(block, 2), c.hz, c.hz * 0.005) << static_cast<int>(c.wave);
        engine.destroySource(source);
    }
}

TEST_F(AudioEngineTest, PitchAndDopplerShiftTheRenderedFrequency) {
    struct Case {
        const char* what;
        float pitch, dopplerLevel, approachSpeed, factor;
    };
    const float c = 343.3f;
    // The expected frequencies are 660 Hz for pitch 1.5, about 488.9 Hz approaching (440 / 0.9),
    // 400 Hz receding (440 / 1.1), and an unchanged 440 Hz when the Doppler level is 0 despite the
    // speed.
    const Case cases[] = {
        {"pitch", 1.5f, 0.0f, 0.0f, 1.5f},
        {"approaching at c/10", 1.0f, 1.0f, c / 10.0f, 1.0f / 0.9f},
        {"receding at c/10", 1.0f, 1.0f, -c / 10.0f, 1.0f / 1.1f},
        {"doppler level 0", 1.0f, 0.0f, c / 10.0f, 1.0f},
    };
    for (const Case& k : cases) {
        AudioSourceSettings s = looping(tone);
        s.spatialBlend = 1.0f;
        s.pitch = k.pitch;
        s.dopplerLevel = k.dopplerLevel;
        const SourceHandle source = engine.createSource(s);
        engine.setPosition(source, {0.0f, 0.0f, -2.0f});
        // Velocity only feeds the Doppler shift and does not move the source: the position stays 2
        // m in front of the listener, so direction and level are constant.
        engine.setVelocity(source, {0.0f, 0.0f, k.approachSpeed});  // +z is towards the listener
        engine.play(source);
        engine.renderSamples(kSettle);
        const auto block = engine.renderSamples(kRate);
        EXPECT_NEAR(testing::risingCrossings(block, 2), 440.0 * k.factor, 440.0 * k.factor * 0.005) << k.what;
        engine.destroySource(source);
    }
}

TEST_F(AudioEngineTest, NonLoopingClipEndsAndReportsNotPlaying) {
    const SourceHandle source = engine.createSource(withClip(testing::steadyTone(440.0f, 0.1f)));
    engine.play(source);
    EXPECT_TRUE(engine.isPlaying(source));
    // The clip is 4800 frames long. 2400 frames reach its middle, and the next 4800 bring the
    // total to 7200, well past the end.
    engine.renderSamples(kRate / 20);
    EXPECT_TRUE(engine.isPlaying(source));
    engine.renderSamples(kRate / 10);
    EXPECT_FALSE(engine.isPlaying(source));
    // isPlaying() already reports the end before this call; update() is what returns the voice to
    // the pool.
    engine.update(0.0f);
    EXPECT_EQ(engine.stats().busyVoices, 0);
    EXPECT_TRUE(engine.isValid(source));  // the source outlives its sound
}

TEST_F(AudioEngineTest, PauseSilencesAndUnpauseResumes) {
    const SourceHandle source = engine.createSource(looping(tone));
    engine.play(source);
    const double playing = measure(engine);
    engine.pause(source);
    EXPECT_FALSE(engine.isPlaying(source));
    EXPECT_EQ(measure(engine), 0.0);
    engine.unpause(source);
    EXPECT_TRUE(engine.isPlaying(source));
    EXPECT_NEAR(measure(engine), playing, 1e-3);
    engine.stop(source);
    EXPECT_FALSE(engine.isPlaying(source));
    // An explicit stop frees the voice at once, without the update() that a sound ending by itself
    // needs.
    EXPECT_EQ(engine.stats().busyVoices, 0);
}

TEST_F(AudioEngineTest, OneShotsOnOneSourceOverlap) {
    const SourceHandle source = engine.createSource({});
    engine.playOneShot(source, tone);
    const double one = measure(engine);
    // stop() ends one-shots as well as the source's own clip. If the first one went on, three
    // voices would be busy below and the level would not be exactly doubled.
    engine.stop(source);
    engine.playOneShot(source, tone);
    engine.playOneShot(source, tone);  // same start: the two add up in phase
    EXPECT_EQ(engine.stats().busyVoices, 2);
    EXPECT_NEAR(measure(engine) / one, 2.0, 2e-3);
    EXPECT_FALSE(engine.isPlaying(source));  // one-shots are not the source's own clip
}

TEST_F(AudioEngineTest, FinishedOneShotsAndPointSoundsAreReclaimedWithoutGrowth) {
    // Four voices and three sounds in a round: if a single round failed to give its voices back,
    // the next would run short and the counts would show it.
    AudioEngine small{loopback(4)};
    const std::shared_ptr<const AudioClip> blip = testing::steadyTone(880.0f, 0.02f);
    const SourceHandle source = small.createSource({});
    for (int round = 0; round < 50; ++round) {
        small.playOneShot(source, blip);
        small.playOneShot(source, blip, 0.5f);
        small.playClipAtPoint(blip, {3.0f, 0.0f, 0.0f}, 0.8f);
        EXPECT_EQ(small.stats().busyVoices, 3);
        EXPECT_EQ(small.stats().sources, 2);
        // 2400 frames against a blip of 960 (0.02 s), so the sounds are over by the time update()
        // collects them.
        small.renderSamples(kRate / 20);  // 50 ms: all have ended
        small.update(0.05f);
        ASSERT_EQ(small.stats().busyVoices, 0) << "round " << round;
        ASSERT_EQ(small.stats().sources, 1) << "round " << round;
    }
    // After 50 rounds there are still two slots, one for the lasting source and one reused by each
    // point sound, and a single buffer, since the 150 plays share one clip.
    EXPECT_EQ(small.stats().sourceSlots, 2);
    EXPECT_EQ(small.stats().clipBuffers, 1);
}

TEST_F(AudioEngineTest, FullPoolGivesTheVoiceOfTheLeastImportantSound) {
    AudioEngine small{loopback(2)};
    // A lower number means a more important sound: 10 outranks 200, and 250 comes last.
    auto make = [&](int priority) {
        AudioSourceSettings s = looping(tone);
        s.priority = priority;
        return small.createSource(s);
    };
    const SourceHandle oldLow = make(200), newLow = make(200), important = make(10), trivial = make(250);
    small.play(oldLow);
    small.play(newLow);
    // Both voices are taken by priority 200, which 10 outranks, so one of them has to give way.
    // Age is counted from when a sound started, and the first started loses.
    small.play(important);  // takes the voice of the older of the two equals
    EXPECT_TRUE(small.isPlaying(important));
    EXPECT_FALSE(small.isPlaying(oldLow));
    EXPECT_TRUE(small.isPlaying(newLow));
    // 250 is behind both sounds now playing, 10 and 200, so no voice is taken and the new sound
    // does not start.
    small.play(trivial);  // less important than everything playing: refused
    EXPECT_FALSE(small.isPlaying(trivial));
    EXPECT_TRUE(small.isPlaying(newLow));
    EXPECT_TRUE(small.isPlaying(important));
    EXPECT_EQ(small.stats().busyVoices, 2);
}

TEST_F(AudioEngineTest, StaleHandlesAreSafeAndDoNotReachTheSlotsNewOwner) {
    const SourceHandle old = engine.createSource(looping(tone));
    engine.play(old);
    engine.destroySource(old);
    EXPECT_FALSE(engine.isValid(old));
    EXPECT_EQ(engine.stats().busyVoices, 0);

    const SourceHandle fresh = engine.createSource(looping(tone));
    // The rest of the test depends on the slot being the same one: only then could a call through
    // the old handle reach the new source by mistake.
    ASSERT_EQ(fresh.index, old.index);  // the slot is reused under a new generation
    engine.play(fresh);
    // Three ways for a handle to be wrong: its slot now has another owner, it was never assigned,
    // or its index is far beyond the slots in use.
    for (const SourceHandle h : {old, SourceHandle{}, SourceHandle{999, 1}}) {
        engine.stop(h);
        engine.pause(h);
        engine.play(h);
        engine.playOneShot(h, tone);
        engine.setPosition(h, {1.0f, 2.0f, 3.0f});
        engine.setVolume(h, 0.0f);
        engine.destroySource(h);
        EXPECT_FALSE(engine.isPlaying(h));
        EXPECT_EQ(engine.clip(h), nullptr);
        // A getter on an invalid handle gives a neutral value, zero or null. The fresh source has
        // volume 1, so zero here also shows that its slot was not read.
        EXPECT_EQ(engine.volume(h), 0.0f);
    }
    // The loop tried to stop, pause, move, mute and destroy through the old handle; position,
    // volume and playing state of the new owner must show none of it.
    EXPECT_TRUE(engine.isPlaying(fresh));
    EXPECT_EQ(engine.position(fresh), glm::vec3(0.0f));
    EXPECT_EQ(engine.volume(fresh), 1.0f);
    EXPECT_EQ(engine.stats().busyVoices, 1);
}

TEST_F(AudioEngineTest, PlayingWithoutAClipIsReported) {
    LogCapture log;
    const SourceHandle source = engine.createSource({});
    engine.play(source);
    EXPECT_FALSE(engine.isPlaying(source));
    // The count is exact: one call gives one warning, not one for each layer it passes through.
    EXPECT_EQ(log.count(LogLevel::Warning, "AudioEngine: play() on a source without a clip"), 1);
}

TEST(AudioEngineOutputs, Int16LoopbackRendersTheSameLevelAsFloat) {
    AudioEngineConfig config = loopback();
    double level[2] = {};
    int i = 0;
    for (const LoopbackSampleType type : {LoopbackSampleType::Float32, LoopbackSampleType::Int16}) {
        config.loopbackSampleType = type;
        // Scoped to the loop body, so the first engine is closed before the next opens with the
        // other sample type.
        AudioEngine engine{config};
        ASSERT_EQ(engine.output(), AudioOutput::Loopback);
        const SourceHandle source = engine.createSource(looping(testing::steadyTone(440.0f, 1.0f)));
        engine.play(source);
        level[i++] = measure(engine);
    }
    EXPECT_GT(level[0], 0.1);
    // The rendered samples come back on the same scale for both types, so levels compare directly;
    // the margin leaves room for 16-bit rounding.
    EXPECT_NEAR(level[1], level[0], 1e-3);
}

TEST(AudioEngineOutputs, SilentOutputAcceptsEverythingAndSimulatesPlaybackTime) {
    LogCapture log;
    AudioEngineConfig config;
    config.output = AudioOutput::Silent;
    AudioEngine engine{config};
    EXPECT_EQ(engine.output(), AudioOutput::Silent);
    // The whole log is compared, so this one line must be all that opening writes. The last check
    // makes sure that playing added nothing.
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{
                               {LogLevel::Information, "AudioEngine: silent output; sounds are tracked but not heard"}}));

    const SourceHandle source = engine.createSource(withClip(testing::steadyTone(440.0f, 0.5f)));
    engine.play(source);
    engine.playOneShot(source, makeHitSound());
    engine.playClipAtPoint(makeWhooshSound(), {1.0f, 0.0f, 0.0f});
    engine.setListener({});
    EXPECT_TRUE(engine.renderSamples(128).empty());
    EXPECT_TRUE(engine.isPlaying(source));
    // No samples can be pulled from this output, so update() is what moves time. After 0.4 s the
    // hit and the whoosh have run out, while the 0.5 s clip has 0.1 s left.
    engine.update(0.4f);
    EXPECT_TRUE(engine.isPlaying(source));
    EXPECT_EQ(engine.stats().busyVoices, 1);  // the 0.12 s hit and 0.35 s whoosh are over
    EXPECT_EQ(engine.stats().sources, 1);
    // This brings the total to 0.6 s, past the end of the 0.5 s clip.
    engine.update(0.2f);
    EXPECT_FALSE(engine.isPlaying(source));
    EXPECT_EQ(engine.stats().busyVoices, 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(AudioEngineOutputs, OpeningTheSystemDeviceNeverLogsAnError) {
    LogCapture log;
    AudioEngine engine{AudioEngineConfig{}};
    // Which of the two comes up depends on the machine running the test, so both count as a good
    // result, as long as playing works and nothing worse than information is logged.
    EXPECT_TRUE(engine.output() == AudioOutput::Device || engine.output() == AudioOutput::Silent);
    const SourceHandle source = engine.createSource(looping(testing::steadyTone(440.0f, 0.5f)));
    engine.play(source);
    engine.update(0.016f);
    EXPECT_TRUE(engine.isPlaying(source));
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
}


TEST(AudioEngineThreads, TwoEnginesMixingOnTwoThreadsAtOnceEachHearOnlyTheirOwnSources) {
    // Each thread starts and stops its own looping tone at its own volume again and again while
    // the other does the same; every window must hold exactly its own engine's sound.
    const std::shared_ptr<const AudioClip> tone = testing::steadyTone(440.0f, 1.0f);
    // The clip is shared by both threads and is read-only, while the engine is created inside the
    // call and so belongs to one thread.
    auto run = [&tone](float volume, std::vector<double>& levels) {
        AudioEngine engine{loopback()};
        // A failed ASSERT here leaves only this lambda, not the test. The size checks after the
        // joins catch that case, since the list would then be too short.
        ASSERT_EQ(engine.output(), AudioOutput::Loopback);
        AudioSourceSettings s = looping(tone);
        s.volume = volume;
        for (int round = 0; round < 20; ++round) {
            const SourceHandle source = engine.createSource(s);
            engine.play(source);
            // Levels are stored in pairs, the tone first and the silence after it second, so 20
            // rounds give 40 entries, with sound at the even indexes.
            levels.push_back(measure(engine));
            engine.stop(source);
            engine.destroySource(source);
            levels.push_back(measure(engine));
        }
    };
    // Each volume is first run with no other engine active. These lists are the reference for the
    // threaded run, so the comparison needs no calculated level.
    std::vector<double> aloneLoud, aloneQuiet;
    run(1.0f, aloneLoud);
    run(0.25f, aloneQuiet);
    ASSERT_GT(aloneLoud.front(), 0.1);
    ASSERT_NEAR(aloneQuiet.front() / aloneLoud.front(), 0.25, 1e-3);

    std::vector<double> loud, quiet;
    // Each thread writes to its own list, and the lists are read only after both joins, so they
    // need no lock.
    std::thread a([&] { run(1.0f, loud); });
    std::thread b([&] { run(0.25f, quiet); });
    a.join();
    b.join();
    ASSERT_EQ(loud.size(), aloneLoud.size());
    ASSERT_EQ(quiet.size(), aloneQuiet.size());
    for (size_t i = 0; i < loud.size(); ++i) {
        // The margin is far tighter than in the other tests: even a faint trace of the other
        // engine's tone would exceed it, most plainly in the windows that should be silent.
        EXPECT_NEAR(loud[i], aloneLoud[i], 1e-6) << "window " << i;
        EXPECT_NEAR(quiet[i], aloneQuiet[i], 1e-6) << "window " << i;
    }
}

}  // namespace
}  // namespace engine::audio

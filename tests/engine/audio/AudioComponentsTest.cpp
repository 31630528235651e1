/*
 * Checks audio components end to end: scene JSON becomes a template, a world places a copy, a tick
 * carries poses to the engine, and rendered loopback samples are measured for level or pitch.
 * Rendering and ticking are separate clocks: pulling samples advances playback, while ticking
 * applies movement, deferred destruction and the clean-up of ended sounds. A test therefore moves
 * an object, ticks, then measures. The fixture gives a test its own world and a temporary content
 * folder with one good and one broken sound file. Expected levels are mostly ratios of two
 * measurements, so the absolute loudness of the output drops out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/WavFile.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/FieldReaders.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine::audio {
namespace {

// Headless: the world's audio system mixes to the loopback device, which the tests pull.
const bool kLoopback = (setenv("ALSOFT_DRIVERS", "null", 0), setenv("HAT_AUDIO_OUTPUT", "loopback", 0), true);

constexpr int kRate = 48000;  // the engine's default loopback rate
// Frames thrown away after a change, about 43 ms at 48000 Hz, so that a measured window does not
// include the transition from the old level to the new one.
constexpr int kSettle = 2048;
// A window of whole cycles (440 * 0.1 = 44) gives the same RMS wherever in the wave it begins, so
// two windows can be compared without lining up their phase.
constexpr int kWindow = 4800;  // 0.1 s: whole cycles of a 440 Hz tone
constexpr float kFrame = 1.0f / 60.0f;

/// A steady looping 440 Hz tone with no envelope ramps, as designer data.
constexpr const char* kToneClip =
    R"({"generate": "tone", "frequency": 440, "duration": 1, "amplitude": 0.5, "sampleRate": 48000,
        "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}})";

/// One scene object entry with a listener at the origin facing +Z and a speaker under it.
std::string sceneWith(const std::string& speakerComponent, const std::string& speakerPose = R"("position": [0, 0, 4])") {
    // The pieces are pasted in as raw JSON: speakerPose must be one or more complete members
    // without a trailing comma, and speakerComponent one or more complete component objects. The
    // names "Camera" and "Speaker" are what the tests look up later, so changing them here breaks
    // those lookups.
    return R"({"name": "Root", "children": [
                {"name": "Camera", "components": [{"type": "AudioListener"}]},
                {"name": "Speaker", )" +
           speakerPose + R"(, "components": [)" + speakerComponent + R"(]}]})";
}

// The argument holds further members of the AudioSource object, without a leading comma; the comma
// is added only when there is something to add. For example, "spatialBlend": 1 ends up right after
// "playOnEnable": true. Some tests pass a second "playOnEnable" this way and rely on the later of
// the two duplicates winning.
std::string loopingTone(const std::string& extra = "") {
    return std::string(R"({"type": "AudioSource", "clip": )") + kToneClip +
           R"(, "loop": true, "playOnEnable": true)" + (extra.empty() ? "" : ", " + extra) + "}";
}

// Owns what a component test needs and puts the process-wide state back afterwards. The content
// root and the clip cache are shared by the whole process, so a test that left them changed would
// affect the ones after it.
class AudioComponents : public ::testing::Test {
protected:
    AudioComponents() {
        // Templates name components by type string, so the audio types have to be in the registry
        // before a test parses its scene.
        registerAudioTypes(TypeRegistry::instance());
        previousRoot_ = contentRoot();
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests in one process reuse the name, which works because the destructor removes the
        // folder before the next fixture is built.
        content_ = std::filesystem::temp_directory_path() / ("hat_audio_components_" + std::to_string(getpid()));
        std::filesystem::create_directories(content_ / "sounds");
        writeWav((content_ / "sounds/beep.wav").string(), *testing::steadyTone(440.0f, 1.0f, kRate, 0.5f));
        // Starts like a sound file but has no usable content, for the case that expects a
        // "damaged" error. The stream is a temporary, so it is flushed and closed at the end of
        // this statement.
        std::ofstream(content_ / "sounds/broken.wav") << "RIFF....WAVEjunk";
        setContentRoot(content_.string());
    }
    ~AudioComponents() override {
        // The world goes first, while the content folder and the cache its sources draw on still
        // exist. The cache is emptied next, so that "sounds/beep.wav" in a later test is read from
        // that test's own folder instead of being answered from this one.
        world_.reset();
        clearAudioClipCache();
        setContentRoot(previousRoot_);
        std::filesystem::remove_all(content_);
    }

    World& world() { return *world_; }
    // The first call creates the system and later calls return the same one, so a test may use
    // this before any scene has been placed, for instance to record the starting statistics.
    AudioSystem& audio() { return world_->getOrAddSystem<AudioSystem>(); }

    /// Builds the data and places a copy; fails the test when the data is refused.
    SceneObject* instantiate(const std::string& json, const std::string& name = "scene.json") {
        // The name stands in for a file name and turns up at the front of load messages, which is
        // why tests that check such messages pass their own.
        auto tmpl = Template::fromText(json, name);
        if (!tmpl) {
            // Records a failure without leaving the test, because a fatal assertion cannot be used
            // in a function that returns a value. The null result then passes through speaker(),
            // and the caller's ASSERT_NE ends the test.
            ADD_FAILURE() << "template refused";
            return nullptr;
        }
        return world().instantiate(*tmpl);
    }
    // Accepts a null root and returns null if the root, the "Speaker" child or its AudioSource is
    // absent, so one null check in the test covers the whole chain.
    AudioSource* speaker(SceneObject* root) {
        Transform* t = root ? root->transform().find("Speaker") : nullptr;
        return t ? t->sceneObject().getComponent<AudioSource>() : nullptr;
    }

    /// RMS of both channels over the next window, after letting the last change settle.
    double measure() {
        // Each call moves playback on by 2048 + 4800 = 6848 frames, about 0.14 s. That is harmless
        // for a looping tone, but a short clip could run out between two measurements.
        audio().engine().renderSamples(kSettle);
        return testing::rms(audio().engine().renderSamples(kWindow));
    }
    // Two calls for the two channels look at successive stretches of sound, not the same one, so
    // comparing them is meaningful only while the tone is steady.
    double measureChannel(int channel) {
        audio().engine().renderSamples(kSettle);
        return testing::rms(audio().engine().renderSamples(kWindow), channel);
    }

    // Built before the fixture's constructor body runs, and reset by hand in the destructor
    // because a member would otherwise outlive the clean-up done there.
    std::unique_ptr<World> world_ = std::make_unique<World>();

private:
    std::string previousRoot_;
    std::filesystem::path content_;
};

// Works without the fixture because it changes the environment variable that decides which output
// a new audio system opens. The checks are non-fatal EXPECTs, so the restoring lines at the end
// are reached even when one fails.
TEST(AudioSystemOutput, ComesFromTheEnvironment) {
    const char* current = std::getenv("HAT_AUDIO_OUTPUT");
    const bool wasSet = current != nullptr;
    // A copy is needed: the pointer from getenv may no longer be valid once setenv or unsetenv has
    // changed the variable.
    const std::string saved = wasSet ? current : "";
    struct Case {
        const char* value;  // nullptr: unset
        AudioOutput expected;
    };
    // Unset and empty are treated alike: both give the default, which is Device when the caller
    // passes none.
    const Case cases[] = {{"device", AudioOutput::Device},
                          {"loopback", AudioOutput::Loopback},
                          {"silent", AudioOutput::Silent},
                          {nullptr, AudioOutput::Device},
                          {"", AudioOutput::Device}};
    for (const Case& c : cases) {
        if (c.value) setenv("HAT_AUDIO_OUTPUT", c.value, 1);
        else unsetenv("HAT_AUDIO_OUTPUT");
        EXPECT_EQ(AudioSystem::outputFromEnvironment(), c.expected) << (c.value ? c.value : "(unset)");
    }
    {
        // An unrecognised word gives the fallback passed by the caller, plus a warning that quotes
        // the word. Silent is passed here because it differs from the built-in default, so the
        // result proves that the argument was used.
        setenv("HAT_AUDIO_OUTPUT", "speakers", 1);
        LogCapture log;
        EXPECT_EQ(AudioSystem::outputFromEnvironment(AudioOutput::Silent), AudioOutput::Silent);
        EXPECT_TRUE(log.contains(LogLevel::Warning,
                                 "AudioSystem: HAT_AUDIO_OUTPUT='speakers' is not device, loopback or silent"));
    }
    setenv("HAT_AUDIO_OUTPUT", "loopback", 1);
    {
        World world;  // the system a component would make reads the same setting
        EXPECT_EQ(world.getOrAddSystem<AudioSystem>().engine().output(), AudioOutput::Loopback);
    }
    // Later tests need the loopback setting made at start-up. Unset and empty are restored as
    // different states, which is why wasSet is kept beside the text.
    if (wasSet) setenv("HAT_AUDIO_OUTPUT", saved.c_str(), 1);
    else unsetenv("HAT_AUDIO_OUTPUT");
}

TEST_F(AudioComponents, GeneratedClipFromDataPlaysOnTheLoopbackDevice) {
    SceneObject* root = instantiate(sceneWith(loopingTone()));
    AudioSource* source = speaker(root);
    ASSERT_NE(source, nullptr);
    // Nothing calls play() here: the sound starts through "playOnEnable" in the data.
    world().tick(kFrame);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name(), "tone");
    EXPECT_TRUE(source->isPlaying());

    audio().engine().renderSamples(kSettle);
    const auto window = audio().engine().renderSamples(kWindow);
    EXPECT_GT(testing::rms(window), 0.05);
    // The description's 440 Hz: 44 cycles in 0.1 s (left channel).
    EXPECT_NEAR(testing::risingCrossings(window, 2), 44, 1);

    source->stop();
    EXPECT_FALSE(source->isPlaying());
    // The settling frames inside measure() absorb whatever remains of the tone after stop(), so
    // the window that follows is expected to be practically silent.
    EXPECT_LT(measure(), 1e-4);
}

TEST_F(AudioComponents, EveryGeneratedKindAndAWavPathGiveAClip) {
    struct Case {
        const char* clip;
        const char* name;
    };
    // Shows where a clip's name comes from: a path gives the file name without folder or
    // extension, a generated sound gives the name of its kind, and an explicit "name" replaces
    // that, as with "boom" and "beep2".
    const Case cases[] = {
        {R"("sounds/beep.wav")", "beep"},
        {R"({"generate": "hit", "seed": 7})", "Hit"},
        {R"({"generate": "whoosh"})", "Whoosh"},
        {R"({"generate": "explosion", "name": "boom"})", "boom"},
        {R"({"generate": "jingle"})", "Jingle"},
        {R"({"generate": "music"})", "Music"},
        {R"({"generate": "tone", "waveform": "Square", "frequency": 220, "name": "beep2"})", "beep2"},
    };
    for (const Case& c : cases) {
        SceneObject* root = instantiate(sceneWith(std::string(R"({"type": "AudioSource", "clip": )") + c.clip + "}"));
        AudioSource* source = speaker(root);
        ASSERT_NE(source, nullptr) << c.clip;
        ASSERT_NE(source->clip(), nullptr) << c.clip;
        EXPECT_EQ(source->clip()->name(), c.name) << c.clip;
        world().destroyImmediate(root);
    }
}

TEST_F(AudioComponents, EqualClipDataSharesOneCachedClip) {
    const std::string two = R"({"name": "Root", "children": [
        {"name": "A", "components": [{"type": "AudioSource", "clip": "sounds/beep.wav"},
                                     {"type": "AudioSource", "clip": {"generate": "hit", "seed": 2}}]},
        {"name": "B", "components": [{"type": "AudioSource", "clip": "sounds/beep.wav"},
                                     {"type": "AudioSource", "clip": {"seed": 2, "generate": "hit"}},
                                     {"type": "AudioSource", "clip": {"generate": "hit", "seed": 3}}]}]})";
    // The indexes used below follow the order of the components in the data: a[0] and b[0] are the
    // file, a[1] and b[1] the hit with seed 2, and b[2] the hit with seed 3.
    SceneObject* root = instantiate(two);
    ASSERT_NE(root, nullptr);
    const auto a = root->transform().find("A")->sceneObject().getComponents<AudioSource>();
    const auto b = root->transform().find("B")->sceneObject().getComponents<AudioSource>();
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(a[0]->clip(), b[0]->clip());
    EXPECT_EQ(a[1]->clip(), b[1]->clip());  // key order does not matter
    EXPECT_NE(b[1]->clip(), b[2]->clip());  // another seed is another sound
    // Loading directly from code goes through the same cache as loading from scene data, so it
    // returns the clip the components already hold.
    EXPECT_EQ(loadAudioClip("sounds/beep.wav"), a[0]->clip());
}

TEST_F(AudioComponents, ClipListsReadEachEntryAndNameTheBadOne) {
    // Lists of clips (footsteps, a music playlist) go through the same reader.
    LoadContext ctx("list.json");
    // The reader appends the index to this path, which gives "footsteps[2]" in the error. No
    // object path is set on the context, so the place in front of the field is just "/".
    ctx.fieldPath = "footsteps";
    const Json j = Json::parse(R"(["sounds/beep.wav", {"generate": "hit"}, "sounds/missing.wav"])");
    std::vector<AudioClipRef> clips;
    LogCapture log;
    // One bad entry makes the whole read return false, but reading does not stop there: the list
    // keeps its length, the good entries are filled, and the bad one is left null at its own
    // index.
    EXPECT_FALSE(engine::readField(j, clips, ctx));
    ASSERT_EQ(clips.size(), 3u);
    ASSERT_NE(clips[0], nullptr);
    EXPECT_EQ(clips[0]->name(), "beep");
    ASSERT_NE(clips[1], nullptr);
    EXPECT_EQ(clips[1]->name(), "Hit");
    EXPECT_EQ(clips[2], nullptr);
    ASSERT_EQ(ctx.errors().size(), 1u);
    EXPECT_EQ(ctx.errors()[0], R"(list.json: /.footsteps[2]: no sound file "sounds/missing.wav" in the content folder)");
}

TEST_F(AudioComponents, TwiceAsFarIsQuieterByTheRolloffLaw) {
    struct Case {
        const char* what;
        const char* settings;
        bool moveListener;  // move the camera away instead of the speaker
        float nearDistance, farDistance;
        double expectedRatio;  // far RMS / near RMS, from the law written out
    };
    // Worked through: inverse with minimum 2 gives 2/4 = 0.5 at 4 m and 2/8 = 0.25 at 8 m, a ratio
    // of 0.5. Linear from 1 to 11 gives 0.8 at 3 m and 0.5 at 6 m, so 0.625. The custom curve
    // takes distance as a fraction of the maximum: 4/20 leaves 0.8 and 8/20 leaves 0.6, so 0.75.
    const Case cases[] = {
        // Inverse distance: min / (min + (d - min)).
        {"inverse, speaker moves", R"("spatialBlend": 1, "minDistance": 2)", false, 4.0f, 8.0f, (2.0 / 8.0) / (2.0 / 4.0)},
        {"inverse, listener moves", R"("spatialBlend": 1, "minDistance": 2)", true, 4.0f, 8.0f, 0.5},
        // Linear: 1 - (d - min) / (max - min).
        {"linear", R"("spatialBlend": 1, "minDistance": 1, "maxDistance": 11, "rolloffMode": "Linear")", false, 3.0f,
         6.0f, 0.5 / 0.8},
        // Custom curve 1 - d / max.
        {"custom", R"("spatialBlend": 1, "maxDistance": 20, "rolloffMode": "Custom",
                      "customRolloff": [{"distance": 0, "gain": 1}, {"distance": 1, "gain": 0}])",
         false, 4.0f, 8.0f, 0.6 / 0.8},
        {"2D ignores distance", R"("spatialBlend": 0, "minDistance": 2)", false, 4.0f, 8.0f, 1.0},
    };
    for (const Case& c : cases) {
        SceneObject* root = instantiate(sceneWith(loopingTone(c.settings)));
        AudioSource* source = speaker(root);
        ASSERT_NE(source, nullptr) << c.what;
        Transform& camera = root->transform().find("Camera")->sceneObject().transform();
        // Straight ahead of the camera at both distances (world +Z).
        source->transform().setPosition({0.0f, 0.0f, c.nearDistance});
        // Moving a transform does not by itself reach the engine in these tests; the tick between
        // the move and the measurement carries the new pose over.
        world().tick(kFrame);
        const double nearRms = measure();
        // The speaker stays at z = 4 and the camera goes to 4 - 8 = -4, which makes the same 8 m
        // as moving the speaker. The camera still faces the speaker, so only the distance changes.
        if (c.moveListener) camera.setPosition({0.0f, 0.0f, c.nearDistance - c.farDistance});
        else source->transform().setPosition({0.0f, 0.0f, c.farDistance});
        world().tick(kFrame);
        const double farRms = measure();
        ASSERT_GT(nearRms, 0.01) << c.what;
        EXPECT_NEAR(farRms / nearRms, c.expectedRatio, 3e-3) << c.what;
        // The looping tone has to be gone before the next case starts, or it would be mixed into
        // that case's levels.
        world().destroyImmediate(root);
    }
}

TEST_F(AudioComponents, SoundOnTheListenersRightIsLouderInTheRightChannel) {
    // World +X is the right of a camera facing +Z: the engine's mirrored space must keep it so.
    SceneObject* root = instantiate(sceneWith(loopingTone(R"("spatialBlend": 1)"), R"("position": [5, 0, 0])"));
    ASSERT_NE(speaker(root), nullptr);
    world().tick(kFrame);
    const double left = measureChannel(0), right = measureChannel(1);
    // A factor of two is far more than measuring noise, yet it does not tie the test to an exact
    // panning law. Swapped channels would fail it clearly.
    EXPECT_GT(right, 2.0 * left);

    // Turned round, the same speaker is on the camera's left.
    root->transform().find("Camera")->sceneObject().transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    world().tick(kFrame);
    // The camera now faces -Z, so its right-hand side is world -X and the speaker at +X lies on
    // its left.
    EXPECT_GT(measureChannel(0), 2.0 * measureChannel(1));
}

TEST_F(AudioComponents, SpeakerMovingTowardsTheListenerSoundsHigher) {
    // Doppler from the object's movement over the (unscaled) frame: approaching at a tenth of
    // the speed of sound raises the pitch by c / (c - v). Starting the sound during the
    // movement must not lose the frame's velocity.
    SceneObject* root = instantiate(sceneWith(loopingTone(R"("spatialBlend": 1, "minDistance": 100, "playOnEnable": false)"),
                                              R"("position": [0, 0, 50])"));
    AudioSource* source = speaker(root);
    ASSERT_NE(source, nullptr);
    // At half speed a 0.1 s frame counts as 0.05 s of scaled time. Dividing the 3.433 m step by
    // that would give 68.66 m/s, twice the real speed, and too high a pitch.
    world().time().timeScale = 0.5f;  // scaled time must not change the measured speed
    // This tick gives the system a first position to measure from; the movement is the difference
    // between it and the next tick.
    world().tick(0.1f);
    source->transform().setPosition({0.0f, 0.0f, 50.0f - 34.33f * 0.1f});
    source->play();
    world().tick(0.1f);
    audio().engine().renderSamples(kSettle);
    // No tick happens while this second is rendered, so the velocity from the last frame holds and
    // the pitch is constant. One second of sound makes the count of rising crossings equal to the
    // frequency in Hz.
    const auto window = audio().engine().renderSamples(kRate);  // 1 s
    // 440 * 343.3 / 308.97 is about 488.9 Hz. The large minDistance in the scene keeps the level
    // steady at these distances, so only the pitch is at issue.
    const double expectedHz = 440.0 * 343.3 / (343.3 - 34.33);
    EXPECT_NEAR(testing::risingCrossings(window, 2), expectedHz, 3.0);

    // A jump (respawn) of 40 m in one frame is not motion: the pitch stays as written.
    source->transform().setPosition({0.0f, 0.0f, 6.0f});
    // From z = 46.567 to z = 6 is about 40.6 m in 0.1 s, or some 406 m/s, which is faster than
    // sound. Taken as motion it would have no meaningful Doppler factor.
    world().tick(0.1f);
    audio().engine().renderSamples(kSettle);
    EXPECT_NEAR(testing::risingCrossings(audio().engine().renderSamples(kRate), 2), 440, 2);
}

TEST_F(AudioComponents, DestroyedWhilePlayingReleasesItsEngineSource) {
    // Taken before the scene exists, so the later counts can be compared with the starting state.
    // The call also creates the audio system.
    const AudioStats before = audio().engine().stats();
    SceneObject* root = instantiate(sceneWith(loopingTone()));
    AudioSource* source = speaker(root);
    ASSERT_NE(source, nullptr);
    world().tick(kFrame);
    // Copied out while the component is alive, because after destruction the component can no
    // longer be asked, while the engine can still say whether this handle is valid.
    const SourceHandle handle = source->handle();
    ASSERT_TRUE(audio().engine().isValid(handle));
    EXPECT_EQ(audio().engine().stats().sources, before.sources + 1);
    EXPECT_EQ(audio().engine().stats().busyVoices, 1);
    ASSERT_GT(measure(), 0.05);

    world().destroy(&source->sceneObject());
    world().tick(kFrame);  // destruction happens at the end of the frame
    EXPECT_FALSE(audio().engine().isValid(handle));
    EXPECT_EQ(audio().engine().stats().sources, before.sources);
    EXPECT_EQ(audio().engine().stats().busyVoices, 0);
    // The system keeps its own list of sources to follow beside the engine's. An entry left there
    // would refer to a destroyed component.
    EXPECT_EQ(audio().followedSourceCount(), 0u);
    EXPECT_LT(measure(), 1e-4);
}

TEST_F(AudioComponents, DisablingStopsTheSoundAndPlayOnEnableRestartsIt) {
    SceneObject* root = instantiate(sceneWith(loopingTone()));
    AudioSource* source = speaker(root);
    ASSERT_NE(source, nullptr);
    world().tick(kFrame);
    ASSERT_TRUE(source->isPlaying());

    // Deactivating the object takes effect within the call: the source is already stopped and no
    // longer followed without a tick in between.
    source->sceneObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio().followedSourceCount(), 0u);
    EXPECT_LT(measure(), 1e-4);

    // Reactivating counts as being enabled again, so "playOnEnable" starts the sound a second time
    // without a call to play().
    source->sceneObject().setActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(measure(), 0.05);
}

TEST_F(AudioComponents, DataMethodsPlayPauseUnpauseAndStop) {
    SceneObject* root = instantiate(sceneWith(loopingTone(R"("playOnEnable": false)")));
    AudioSource* source = speaker(root);
    ASSERT_NE(source, nullptr);
    world().tick(kFrame);
    const TypeRegistry& registry = TypeRegistry::instance();
    EXPECT_FALSE(source->isPlaying());

    // Calls the method by its registered name, the way data refers to it, so this checks the name
    // in the registry as well as the behaviour.
    ASSERT_TRUE(registry.invoke(*source, "Play"));
    EXPECT_TRUE(source->isPlaying());
    // 12000 frames at 48000 Hz are 0.25 s. Playback time advances with the samples pulled, so the
    // expected positions below follow from the frame counts alone.
    audio().engine().renderSamples(kRate / 4);
    EXPECT_NEAR(source->time(), 0.25f, 0.01f);

    ASSERT_TRUE(registry.invoke(*source, "Pause"));
    EXPECT_FALSE(source->isPlaying());
    audio().engine().renderSamples(kRate / 4);
    EXPECT_NEAR(source->time(), 0.25f, 0.01f);  // paused time stands still

    ASSERT_TRUE(registry.invoke(*source, "UnPause"));
    EXPECT_TRUE(source->isPlaying());
    audio().engine().renderSamples(kRate / 4);
    EXPECT_NEAR(source->time(), 0.5f, 0.01f);

    ASSERT_TRUE(registry.invoke(*source, "Stop"));
    EXPECT_FALSE(source->isPlaying());
    // Stopping rewinds to the start, unlike pausing, which keeps the position. Zero is exact here,
    // not approximate.
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(world().broadcast("Play"), 1);  // the listener has no such method
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioComponents, OneShotsAndPlayAtPointEndOnTheirOwn) {
    // The source has no clip of its own: one-shots bring theirs with them and need only an enabled
    // source.
    SceneObject* root = instantiate(sceneWith(R"({"type": "AudioSource"})"));
    AudioSource* source = speaker(root);
    ASSERT_NE(source, nullptr);
    const auto blip = testing::steadyTone(440.0f, 0.05f, kRate);
    source->playOneShot(blip, 0.5f);
    source->playOneShot(blip);
    AudioSource::playClipAtPoint(blip, {3.0f, 0.0f, 0.0f});
    const AudioStats playing = audio().engine().stats();
    // Two overlapping one-shots on the speaker and one sound at a point take a voice each. The
    // point sound also has a temporary engine source, which the last check expects to disappear.
    EXPECT_EQ(playing.busyVoices, 3);
    EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's clip
    EXPECT_GT(testing::rms(audio().engine().renderSamples(kRate / 100)), 0.01);

    // The blip lasts 0.05 s, or 2400 frames; 480 were pulled above and 4800 more go well past its
    // end. The tick that follows lets the system collect the ended voices and the temporary
    // source.
    audio().engine().renderSamples(kRate / 10);  // past their end
    world().tick(kFrame);
    EXPECT_EQ(audio().engine().stats().busyVoices, 0);
    EXPECT_EQ(audio().engine().stats().sources, playing.sources - 1);  // the point source is gone
}

TEST_F(AudioComponents, GroupVolumeScalesTheSourcesOfThatGroup) {
    SceneObject* root = instantiate(sceneWith(loopingTone(R"("mixerGroup": "Music")")));
    AudioSource* source = speaker(root);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->mixerGroup(), "Music");
    world().tick(kFrame);
    const double full = measure();
    // Group volume acts on a sound that is already playing, with no tick needed before measuring.
    ASSERT_TRUE(audio().setGroupVolume("Music", 0.5f));
    EXPECT_NEAR(measure() / full, 0.5, 2e-3);
    ASSERT_TRUE(audio().setGroupVolume("SFX", 0.0f));  // another group
    EXPECT_NEAR(measure() / full, 0.5, 2e-3);
    // Master sits above the other groups, so zero here silences the Music source although its own
    // group is still at 0.5.
    ASSERT_TRUE(audio().setGroupVolume("Master", 0.0f));
    EXPECT_LT(measure(), 1e-4);
}

TEST_F(AudioComponents, UnknownMixerGroupWarnsWithItsPlaceAndUsesMaster) {
    // Capturing begins before the scene is loaded because the warning is raised while the data is
    // read, not when the sound starts.
    LogCapture log;
    SceneObject* root = instantiate(sceneWith(loopingTone(R"("mixerGroup": "Voices")")), "speaker.json");
    AudioSource* source = speaker(root);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "speaker.json: /Root/Speaker:AudioSource.mixerGroup: unknown mixer group 'Voices'; the source "
                             "uses Master"));
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
    EXPECT_EQ(source->mixerGroup(), "Master");
    world().tick(kFrame);
    EXPECT_GT(measure(), 0.05);

    // A group added before loading is known to the data.
    world().destroyImmediate(root);
    log.clear();
    // Groups have to exist when the data is read; this one is added under SFX first, so the same
    // scene text now loads without a warning and keeps its group.
    ASSERT_TRUE(audio().addMixerGroup("Voices", "SFX"));
    SceneObject* second = instantiate(sceneWith(loopingTone(R"("mixerGroup": "Voices")")), "speaker2.json");
    ASSERT_NE(speaker(second), nullptr);
    EXPECT_EQ(speaker(second)->mixerGroup(), "Voices");
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
}

TEST_F(AudioComponents, BrokenDataIsRefusedNamingFileObjectAndField) {
    struct Case {
        const char* component;  // the speaker's component entry
        const char* error;      // the whole error line
    };
    // The place in each message is file, object path, component and field, extended into nested
    // data, as in clip.waveform or customRolloff[0].level. Rows that say "see the line before"
    // come from a lower layer that logs its own reason first. A path that is absolute or climbs
    // out with ".." is refused for that reason, not as a missing file.
    const Case cases[] = {
        {R"({"type": "AudioSource", "clip": "sounds/missing.wav"})",
         R"(bad.json: /Root/Speaker:AudioSource.clip: no sound file "sounds/missing.wav" in the content folder)"},
        {R"({"type": "AudioSource", "clip": "../secrets.wav"})",
         R"(bad.json: /Root/Speaker:AudioSource.clip: sound path "../secrets.wav" must be relative and stay inside the content folder)"},
        {R"({"type": "AudioSource", "clip": "/tmp/x.wav"})",
         R"(bad.json: /Root/Speaker:AudioSource.clip: sound path "/tmp/x.wav" must be relative and stay inside the content folder)"},
        {R"({"type": "AudioSource", "clip": "sounds/music.ogg"})",
         R"(bad.json: /Root/Speaker:AudioSource.clip: sound "sounds/music.ogg" is not a .wav file)"},
        {R"({"type": "AudioSource", "clip": "sounds/broken.wav"})",
         R"(bad.json: /Root/Speaker:AudioSource.clip: sound file "sounds/broken.wav" is damaged (see the line before))"},
        {R"({"type": "AudioSource", "clip": 3})",
         R"(bad.json: /Root/Speaker:AudioSource.clip: expected a sound file path or {"generate": ...}, found number)"},
        {R"({"type": "AudioSource", "clip": {"generate": "boom"}})",
         R"(bad.json: /Root/Speaker:AudioSource.clip.generate: unknown generated sound "boom" (one of: hit, whoosh, explosion, jingle, music, tone))"},
        {R"({"type": "AudioSource", "clip": {"frequency": 3}})",
         R"(bad.json: /Root/Speaker:AudioSource.clip.generate: expected the kind of sound to generate (one of: hit, whoosh, explosion, jingle, music, tone))"},
        {R"({"type": "AudioSource", "clip": {"generate": "hit", "frequency": 3}})",
         R"(bad.json: /Root/Speaker:AudioSource.clip.frequency: not a setting of the generated hit (only seed, name))"},
        {R"({"type": "AudioSource", "clip": {"generate": "tone", "pitch": 2}})",
         R"(bad.json: /Root/Speaker:AudioSource.clip.pitch: unknown field of ToneSettings)"},
        {R"({"type": "AudioSource", "clip": {"generate": "tone", "waveform": "Hum"}})",
         R"(bad.json: /Root/Speaker:AudioSource.clip.waveform: "Hum" is not a Waveform (one of: Sine, Square, Triangle, Sawtooth, Noise))"},
        {R"({"type": "AudioSource", "clip": {"generate": "tone", "duration": 0}})",
         R"(bad.json: /Root/Speaker:AudioSource.clip: the tone could not be generated (see the line before))"},
        {R"({"type": "AudioSource", "rolloffMode": "Loud"})",
         R"(bad.json: /Root/Speaker:AudioSource.rolloffMode: "Loud" is not a RolloffMode (one of: Logarithmic, Linear, Custom))"},
        {R"({"type": "AudioSource", "customRolloff": [{"distance": 0, "level": 1}]})",
         R"(bad.json: /Root/Speaker:AudioSource.customRolloff[0].level: unknown field of RolloffKey)"},
        {R"({"type": "AudioSource", "volume": "loud"})",
         R"(bad.json: /Root/Speaker:AudioSource.volume: expected a number, found string)"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps an error logged by an earlier row from satisfying
        // this one.
        LogCapture log;
        EXPECT_EQ(Template::fromText(sceneWith(c.component), "bad.json"), nullptr) << c.component;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error)) << c.component << "\nlogged:\n"
                                                            << ::testing::PrintToString(log.texts(LogLevel::Error));
    }
    EXPECT_EQ(audio().engine().stats().sources, 0);  // nothing half-built was left playing
}

TEST_F(AudioComponents, TheMostRecentlyEnabledListenerIsHeard) {
    SceneObject* root = instantiate(sceneWith(loopingTone(R"("spatialBlend": 1)"), R"("position": [0, 0, 1])"));
    ASSERT_NE(speaker(root), nullptr);
    AudioListener* first = root->transform().find("Camera")->sceneObject().getComponent<AudioListener>();
    ASSERT_NE(first, nullptr);
    world().tick(kFrame);
    // The reference level: the listener at the origin is 1 m from the speaker at z = 1.
    const double near = measure();

    SceneObject& far = world().createObject("FarCamera");
    // The position is set before the listener is added, so the listener is in its final place from
    // the moment it takes over. The distance is 1 - (-3) = 4 m, and the inverse law gives a
    // quarter of the level at 1 m.
    far.transform().setPosition({0.0f, 0.0f, -3.0f});  // 4 m from the speaker
    LogCapture log;
    AudioListener* second = far.addComponent<AudioListener>();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "AudioSystem: 2 audio listeners are enabled; the one on 'FarCamera' is heard"));
    EXPECT_TRUE(second->isHeard());
    EXPECT_FALSE(first->isHeard());
    world().tick(kFrame);
    EXPECT_NEAR(measure() / near, 0.25, 3e-3);

    // Disabling the listener in use hands hearing back to the one enabled before it, so the level
    // returns to the reference.
    second->setEnabled(false);
    EXPECT_TRUE(first->isHeard());
    world().tick(kFrame);
    EXPECT_NEAR(measure() / near, 1.0, 3e-3);
}

TEST_F(AudioComponents, CodeBuiltSourceTakesSettingsAfterCreation) {
    SceneObject& camera = world().createObject("Camera");
    camera.addComponent<AudioListener>();
    SceneObject& object = world().createObject("Speaker");
    object.transform().setPosition({0.0f, 0.0f, 2.0f});
    AudioSource* source = object.addComponent<AudioSource>();
    AudioSourceSettings s;
    s.clip = testing::steadyTone(440.0f, 1.0f, kRate);
    s.loop = true;
    s.spatialBlend = 1.0f;
    s.minDistance = 2.0f;
    // Settings replace the defaults the component was created with, so a source built in code can
    // be configured after it is already on its object.
    source->setSettings(s);
    source->play();
    world().tick(kFrame);
    // At 2 m with a minimum distance of 2 m the rolloff gain is 1, which makes this the full level
    // for the later ratios.
    const double atMin = measure();
    ASSERT_GT(atMin, 0.05);
    source->setVolume(0.5f);
    EXPECT_NEAR(measure() / atMin, 0.5, 2e-3);
    EXPECT_EQ(source->settings().minDistance, 2.0f);

    // A second source copies the first one's settings, as a template.
    SceneObject& copyObject = world().createObject("Copy");
    copyObject.transform().setPosition({0.0f, 0.0f, 4.0f});
    AudioSource* copy = copyObject.addComponent<AudioSource>();
    // The copied settings include the volume of 0.5 set above. At 4 m with a minimum of 2 m the
    // rolloff gives another 0.5, so 0.25 of the reference is expected.
    copy->setSettings(source->settings());
    // The first source has to be silent, or the last measurement would contain both tones.
    source->stop();
    copy->play();
    world().tick(kFrame);
    EXPECT_NEAR(measure() / atMin, 0.5 * 0.5, 3e-3);  // half volume, twice the minimum distance
}

TEST_F(AudioComponents, PlayingWithoutAnActiveObjectWarnsAndDoesNothing) {
    SceneObject& object = world().createObject("Speaker");
    AudioSource* source = object.addComponent<AudioSource>();
    source->setClip(testing::steadyTone(440.0f, 1.0f, kRate));
    // Turns off the component while its object stays active. The clip is already set, so a missing
    // clip cannot be the reason play() refuses.
    source->setEnabled(false);
    LogCapture log;
    source->play();
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "AudioSource on '/Speaker': play() needs the component enabled on an active object"));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio().engine().stats().busyVoices, 0);
}

}  // namespace
}  // namespace engine::audio

/*
 * Plays timelines on a PlayableDirector inside a ticking World and checks which clips are entered
 * and left, in what order, and when the director stops. DirectorWorld supplies the world, the
 * director and a shared journal; RecordingClip and the stopped listener both append to that
 * journal, so one list of strings shows their relative order. Time advances only through
 * world.tick, mostly in steps of a sixtieth of a second. The last two tests load their clips from
 * JSON and check the effect on scene objects and cameras.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/CameraTypes.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineTypes.h"
#include "engine/tween/TweenTypes.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Journals "<name> play", "<name> pause" and the local time of its first and last frames.
class RecordingClip : public TimelineClip {
public:
    // Keeps a pointer to the caller's journal, which must outlive the clip.
    RecordingClip(std::string n, float s, float d, std::vector<std::string>& j) : name(std::move(n)), journal(&j) {
        start = s;
        duration = d;
    }
    void OnBehaviourPlay(PlayableDirector&) override { journal->push_back(name + " play"); }
    void ProcessFrame(PlayableDirector&, float localTime) override {
        ++frames;
        lastLocalTime = localTime;
    }
    void OnBehaviourPause(PlayableDirector&) override { journal->push_back(name + " pause"); }

    std::string name;
    std::vector<std::string>* journal;
    int frames = 0;
    // Negative until a first frame has been processed.
    float lastLocalTime = -1.0f;
};

struct DirectorWorld {
    // Before the world: a director still playing at the end stops as the world tears down.
    std::vector<std::string> journal;
    int stops = 0;
    World world;
    // The initializer uses world, so it has to stay declared after it.
    PlayableDirector* director = world.createObject("Director").addComponent<PlayableDirector>();

    DirectorWorld() {
        // The listener captures this, so a DirectorWorld must stay at one address: copying or
        // moving it would leave the callback pointing at the old object.
        director->stopped.add([this](PlayableDirector&) {
            ++stops;
            journal.push_back("stopped");
        });
    }
    // The director owns the clip. The returned pointer survives later additions because growing
    // the vector moves the unique_ptr and not the clip on the heap.
    RecordingClip* clip(const char* name, float start, float duration) {
        director->clips.push_back(std::make_unique<RecordingClip>(name, start, duration, journal));
        return static_cast<RecordingClip*>(director->clips.back().get());
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.3 s is 18 frames even if the division gives
        // slightly less than 18.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world.tick(kFrame);
    }
};

using Strings = std::vector<std::string>;

}  // namespace

// Clip a spans 0 to 0.5 s and b spans 0.25 to 1.25 s. The checks fall at about 0.3 s (both live),
// 0.6 s (a has left) and 1.6 s (all over), where b's pause must come before the stop.
TEST(PlayableDirector, ClipsAreEnteredAndLeftByTimeAndTheStopComesLast) {
    DirectorWorld t;
    RecordingClip* a = t.clip("a", 0.0f, 0.5f);
    RecordingClip* b = t.clip("b", 0.25f, 1.0f);
    EXPECT_FLOAT_EQ(t.director->Duration(), 1.25f) << "the end of the last clip";
    t.director->Play();
    EXPECT_EQ(t.journal, Strings({"a play"})) << "a clip at 0 is entered by Play";
    t.run(0.3f);
    EXPECT_EQ(t.journal, Strings({"a play", "b play"}));
    t.run(0.3f);
    EXPECT_EQ(t.journal, Strings({"a play", "b play", "a pause"}));
    EXPECT_FLOAT_EQ(a->lastLocalTime, 0.5f) << "the last frame is clamped to the clip's end";
    t.run(1.0f);
    EXPECT_EQ(t.journal, Strings({"a play", "b play", "a pause", "b pause", "stopped"}));
    EXPECT_EQ(t.stops, 1);
    EXPECT_FALSE(t.director->IsPlaying());
    // One second at 60 frames per second is about 60 frames; the margin allows for rounding at the
    // edges.
    EXPECT_GT(b->frames, 50);
    t.run(0.5f);
    EXPECT_EQ(t.stops, 1);
}

TEST(PlayableDirector, AClipJumpedOverInOneLongFrameIsStillPlayedOnce) {
    DirectorWorld t;
    t.clip("blink", 0.1f, 0.05f);
    // An explicit duration beyond the clip's end at 0.15 s keeps the director playing after the
    // 0.3 s tick, so no "stopped" entry joins the journal.
    t.director->duration = 2.0f;
    t.director->Play();
    t.world.tick(0.3f);
    EXPECT_EQ(t.journal, Strings({"blink play", "blink pause"}));
}

TEST(PlayableDirector, StopLeavesLiveClipsAndNotifiesOnce) {
    DirectorWorld t;
    t.clip("long", 0.0f, 5.0f);
    t.clip("later", 3.0f, 1.0f);
    t.director->Play();
    t.run(1.0f);
    t.director->Stop();
    // The second call finds the director already stopped and must not notify again.
    t.director->Stop();
    EXPECT_EQ(t.journal, Strings({"long play", "long pause", "stopped"}));
    // Runs well past the 3 s start of "later", which must never be entered after a stop.
    t.run(4.0f);
    EXPECT_EQ(t.stops, 1);
}

TEST(PlayableDirector, PauseHoldsTheClockAndPlayRestartsFromTheStart) {
    DirectorWorld t;
    t.director->duration = 1.0f;
    t.director->Play();
    t.run(0.5f);
    t.director->Pause();
    // Two seconds is twice the duration, so a clock that kept running while paused would have
    // stopped the director.
    t.run(2.0f);
    EXPECT_NEAR(t.director->Time(), 0.5f, 1e-3f);
    EXPECT_EQ(t.stops, 0);
    t.director->Resume();
    // 0.5 s before the pause plus 0.6 s after it passes the duration of 1 s.
    t.run(0.6f);
    EXPECT_EQ(t.stops, 1);

    t.director->Play();
    EXPECT_FLOAT_EQ(t.director->Time(), 0.0f);
    // Two calls to Play were made; Resume does not add to the count.
    EXPECT_EQ(t.director->PlayCount(), 2);
}

TEST(PlayableDirector, AStoppedListenerMayPlayAgain) {
    DirectorWorld t;
    t.clip("c", 0.0f, 0.2f);
    int replays = 0;
    // Added after the fixture's own listener, so "stopped" is journaled before the replay enters
    // the clip. The counter allows one replay only; two runs of 0.2 s fit in the 0.5 s below.
    t.director->stopped.add([&](PlayableDirector& d) {
        if (replays++ == 0) d.Play();
    });
    t.director->Play();
    t.run(0.5f);
    EXPECT_EQ(t.journal, Strings({"c play", "c pause", "stopped", "c play", "c pause", "stopped"}));
}

TEST(PlayableDirector, ClipsFromDataDriveObjectsAndCameras) {
    // The JSON names component and clip types as strings, so the types are registered before the
    // scene is built.
    camera::registerCameraTypes(TypeRegistry::instance());
    registerTimelineTypes(TypeRegistry::instance());
    auto scene = Template::fromText(R"({"name": "Cutscene", "children": [
        {"name": "Door", "active": false},
        {"name": "CloseUp", "components": [{"type": "VirtualCamera", "priority": 5}]},
        {"name": "Director", "components": [{"type": "PlayableDirector", "clips": [
            {"type": "ActivationClip", "start": 0.5, "duration": 1, "target": "/Cutscene/Door"},
            {"type": "CameraClip", "start": 0, "duration": 1, "target": "/Cutscene/CloseUp", "priority": 900}]}]}]})",
                                    "cutscene.json");
    ASSERT_TRUE(scene);
    World world;
    SceneObject* root = world.instantiate(*scene);
    SceneObject* door = root->transform().find("Door") ? &root->transform().find("Door")->sceneObject() : nullptr;
    auto* cam = root->transform().find("CloseUp")->sceneObject().getComponent<camera::VirtualCamera>();
    auto* director = root->transform().find("Director")->sceneObject().getComponent<PlayableDirector>();
    ASSERT_TRUE(door && cam && director);
    ASSERT_EQ(director->clips.size(), 2u);

    director->Play();
    // The camera clip starts at 0, so Play itself enters it and raises the priority from 5 to 900
    // before any tick.
    EXPECT_EQ(cam->priority, 900);
    EXPECT_FALSE(door->activeSelf());
    // 45 frames are 0.75 s, inside the door's span of 0.5 to 1.5 s. Another 60 frames reach 1.75
    // s, past the end of both clips, where the door and the camera must be back as they were.
    for (int i = 0; i < 45; ++i) world.tick(kFrame);
    EXPECT_TRUE(door->activeSelf());
    for (int i = 0; i < 60; ++i) world.tick(kFrame);
    EXPECT_EQ(cam->priority, 5) << "the camera's own priority is back";
    EXPECT_FALSE(door->activeSelf());
    EXPECT_FALSE(director->IsPlaying());
}

TEST(PlayableDirector, AMoveClipEasesItsTargetOntoTheMark) {
    camera::registerCameraTypes(TypeRegistry::instance());
    registerTweenTypes(TypeRegistry::instance());
    registerTimelineTypes(TypeRegistry::instance());
    auto scene = Template::fromText(R"({"name": "Shot", "children": [
        {"name": "Hero", "position": [0, 0, 0]},
        {"name": "Mark", "position": [4, 0, 0], "rotation": [0, 90, 0]},
        {"name": "Director", "components": [{"type": "PlayableDirector", "clips": [
            {"type": "MoveClip", "start": 0, "duration": 1, "target": "/Shot/Hero", "to": "/Shot/Mark", "ease": "Linear"}]}]}]})",
                                    "shot.json");
    ASSERT_TRUE(scene);
    World world;
    SceneObject* root = world.instantiate(*scene);
    Transform& hero = root->transform().find("Hero")->sceneObject().transform();
    root->transform().find("Director")->sceneObject().getComponent<PlayableDirector>()->Play();
    // 30 frames are 0.5 s of a 1 s linear move from x = 0 to x = 4, hence 2.
    for (int i = 0; i < 30; ++i) world.tick(kFrame);
    EXPECT_NEAR(hero.position().x, 2.0f, 1e-3f) << "half way at half the clip";
    // The 70 frames in total overrun the clip, so the hero must rest on the mark, including its 90
    // degree turn, without going past it.
    for (int i = 0; i < 40; ++i) world.tick(kFrame);
    EXPECT_NEAR(hero.position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(hero.eulerAngles().y, 90.0f, 1e-2f);
}

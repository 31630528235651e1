// The animation scrubbing mode driven by scripted drags through the input manager: a door whose
// one-second "door_open" clip slides its leaf 2 m along x, scrubbed by horizontal drags.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/AnimationLoader.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "GameFramework/EC/InputTranslation/AnimationInputTranslationMode.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "ScrubTestSupport.h"

using namespace GameFramework::EC;
using engine::LogLevel;
using engine::anim::Animator;
using inputtest::DragAgainst;
using inputtest::kScrubModes;

namespace {

// The clip lasts one second, so normalized time and seconds are the same number, and the leaf's x
// is twice that: 0.5 puts it at 1.0 and 0.3 at 0.6. The positions expected below rest on this.
constexpr const char* kDoorClip = R"({"name": "door_open", "length": 1, "loop": false, "curves": [
    {"path": "Leaf", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 0, 0]}]}]})";
// The second state, door_idle, has no clip. It gives a test something other than door_open to
// play, to check that the mode leaves another state alone.
constexpr const char* kDoorController = R"({"name": "door", "layers": [{"name": "Base", "defaultState": "door_open",
    "states": [{"name": "door_open", "clip": "door_open"}, {"name": "door_idle"}]}]})";

/// One world with the door and its scrubber (one at a time: a test makes a fresh one per case).
struct AnimationScrub {
    // Declared first, so it is destroyed last, after the log and the counters. The raw pointers
    // below refer to objects inside this world, stay null until Build has run, and are not deleted
    // here.
    inputtest::TranslationWorld t{kScrubModes};
    engine::LogCapture log;
    engine::SceneObject* level = nullptr;
    Animator* animator = nullptr;
    InputTranslationComponent* component = nullptr;
    AnimationInputTranslationMode* mode = nullptr;
    int ends = 0, starts = 0, completes = 0;
    std::vector<float> progress;  // distinct successive values reported to onAnimationScrubUpdate

    AnimationScrub() {
        auto& lib = t.w.world.getOrAddSystem<engine::anim::AnimationSystem>(engine::anim::AnimationSystem::Content::None).library();
        // The clip has to be in the library before the controller is parsed, because the parser's
        // callback looks clips up there by name. Both have to be there before Build, whose
        // Animator names the controller "door".
        lib.addClip(engine::anim::parseAnimationClip(kDoorClip, "door clip"));
        lib.addController(engine::anim::parseAnimatorController(
            kDoorController, "door controller", [&lib](std::string_view n) { return lib.clip(n); }));
    }

    /// The door and a scrubber entity with two modes: the animation mode (its extra fields
    /// appended) and an event mode to switch to.
    void Build(const std::string& extra = "") {
        // The extra fields come after the defaults inside the same JSON object, so a key given
        // again, such as "targetInputAxis" or "anim", appears twice. The tests rely on the later
        // value winning.
        level = t.w.build(R"({"name": "Level", "children": [
            {"name": "Door", "components": [{"type": "Animator", "controller": "door"}], "children": [{"name": "Leaf"}]},
            {"name": "Scrubber", "components": [{"type": "Entity"}, {"type": "InputTranslationComponent",
              "inputTranslationModeArchetypes": [
                {"type": "AnimationInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 2},
                 "connectedInputEvents": ["UpdateInput"], "anim": "../Door", "animClipName": "door_open",
                 "targetInputAxis": "Horizontal")" + extra + R"(},
                )" + inputtest::eventMode(1, R"(["StartInput"])") + "]}]}]}");
        // ASSERT_NE returns from the enclosing function, which must therefore return void. This
        // check can stand here but not in the constructor.
        ASSERT_NE(level, nullptr);
        t.w.frame();
        animator = level->transform().find("Door")->sceneObject().getComponent<Animator>();
        component = level->transform().find("Scrubber")->sceneObject().getComponent<InputTranslationComponent>();
        // The cast is unchecked and relies on the animation mode being the first archetype in the
        // scene above. The same position is the index 0 that the tests pass when they activate or
        // deactivate the mode.
        mode = static_cast<AnimationInputTranslationMode*>(component->InputTranslationModes().at(0));
        // The listeners are added after the first frame, so the counters and the progress list
        // hold nothing that was reported during it.
        mode->onReachAnimationEnd.addListener([this] { ++ends; });
        mode->onReachAnimationStart.addListener([this] { ++starts; });
        mode->onAnimationScrubComplete.addListener([this] { ++completes; });
        mode->onAnimationScrubUpdate.addListener([this](float p) {
            if (progress.empty() || progress.back() != p) progress.push_back(p);
        });
    }
    float LeafX() const { return level->transform().find("Door/Leaf")->localPosition().x; }
};

// Follows one scrub forwards, backwards and at rest, comparing three views of the same position:
// the mode's own normalizedTime, the animator's state time and the leaf that the clip moves.
TEST(AnimationScrub, TheDragMovesThePlaybackPositionAndTheAnimatorHoldsThatFrame) {
    AnimationScrub f;
    f.Build();
    // At normal speed ten frames would take the clip to about 0.17 and the leaf to about 0.33, far
    // outside the tolerance below, so a clip that was not frozen would show.
    f.t.w.frames(10);
    EXPECT_EQ(f.animator->speed(), 0.0f) << "the active mode freezes its clip";
    EXPECT_NEAR(f.LeafX(), 0.0f, 1e-4f) << "at the start, although ten frames went by";

    f.t.w.play(DragAgainst({10, 10, 10, 10, 10}));  // +0.1 each
    EXPECT_NEAR(f.mode->normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(f.animator->currentStateNormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(f.LeafX(), 1.0f, 1e-3f);

    f.t.w.play(DragAgainst({-10, -10}));  // the finger moving right scrubs back
    // Two steps of -0.1 from 0.5 give 0.3, and the leaf follows to 2 × 0.3 = 0.6.
    EXPECT_NEAR(f.mode->normalizedTime, 0.3f, 1e-4f);
    EXPECT_NEAR(f.LeafX(), 0.6f, 1e-3f);
    // Thirty frames are half a second. Without the hold the clip would run from 0.3 to 0.8 and the
    // leaf would stand at 1.6.
    f.t.w.frames(30);
    EXPECT_NEAR(f.LeafX(), 0.6f, 1e-3f) << "held while no finger moves";
}

// A step is either taken in full or dropped, never shortened to fit: 0.98 + 0.05 stays at 0.98 and
// does not become 1.0. A bound event belongs to a refused step, so landing exactly on 1.0 raises
// none.
TEST(AnimationScrub, StepsThatWouldLeaveTheClipAreRefusedWholeAndReportTheirBoundOnce) {
    struct Case {
        const char* what;
        float start;
        std::vector<float> steps;  // pixels, +0.01 each leftward
        bool invert;
        const char* axis;
        float expected;
        int ends, starts;
    };
    // The case with both bounds runs 0.95, refused at 1.05, refused again, 0.45, refused at -0.05,
    // 0.05, refused at -0.05. The step to 0.05 is taken between two refusals at the start, yet the
    // start is reported once, so a taken step does not make its bound reportable again.
    const Case cases[] = {
        {"0.98 + 0.05 is refused, and again, reported once", 0.98f, {5, 5}, false, "Horizontal", 0.98f, 1, 0},
        {"a step that lands exactly on the end is taken", 0.9f, {10}, false, "Horizontal", 1.0f, 0, 0},
        {"0.02 - 0.05 is refused at the start", 0.02f, {-5, -5}, false, "Horizontal", 0.02f, 0, 1},
        {"both bounds, each once", 0.95f, {10, 10, -50, -50, -40, -10}, false, "Horizontal", 0.05f, 1, 1},
        {"invert turns a leftward drag into a step back", 0.5f, {10, 10}, true, "Horizontal", 0.3f, 0, 0},
        {"a horizontal drag does not move a vertical scrub", 0.5f, {10, 10}, false, "Vertical", 0.5f, 0, 0},
        {"axis None reads nothing", 0.5f, {10, 10}, false, "None", 0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationScrub f;
        // A scrub length of 100 keeps completion out of reach: the longest case moves 170 pixels,
        // which is 1.7 units. It does not scale the time step, since 10 pixels are still 0.1 of
        // the clip.
        f.Build(std::string(R"(, "invert": )") + (c.invert ? "true" : "false") +
                R"(, "totalScrubLength": 100, "targetInputAxis": ")" + c.axis + "\"");
        // Puts the mode at the case's starting position without any drag, so no scrub length is
        // used up and the scripted steps count from there.
        f.mode->UpdateTime(c.start);
        f.t.w.play(DragAgainst(c.steps));
        EXPECT_NEAR(f.mode->normalizedTime, c.expected, 1e-4f);
        EXPECT_EQ(f.ends, c.ends);
        EXPECT_EQ(f.starts, c.starts);
    }
}

// Scrub length is counted apart from playback position: it grows by the size of a step even when
// the clip refuses that step. A hundred pixels are one unit and the default total is 5, so
// progress rises by 0.2 per step here.
TEST(AnimationScrub, AModeActiveFromTheStartReportsProgressInFifthsAndCompletesOnTheFifthStep) {
    {
        AnimationScrub f;
        f.Build();
        EXPECT_EQ(f.mode->CurrentScrubLength(), 0.0f) << "not the length of a finished scrub";
        f.t.w.play(DragAgainst({10}));
        EXPECT_EQ(f.completes, 0) << "a mode active at start does not complete on its first record";
    }
    AnimationScrub f;
    f.Build(R"(, "deactivateOnEnoughScrubbing": true)");
    // Steps of |x| = 1: the first lands on the end (taken), the rest are refused; all count.
    f.t.w.play(DragAgainst({100, 100, 100, 100, 100, 100, 100}));
    // The leading 0 is a report made before any length was added. The next five values come from
    // the first five steps, and the sixth and seventh add no further value to the list.
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    ASSERT_EQ(f.progress.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(f.progress[i], expected[i], 1e-5f) << i;
    // Exact equality holds because the first step goes from 0 to 1 in one addition and the later
    // ones change nothing.
    EXPECT_EQ(f.mode->normalizedTime, 1.0f);
    // Landing on the end raises no event. The second step is the first to be refused there, and
    // the refusals after it stay silent.
    EXPECT_EQ(f.ends, 1);
    EXPECT_EQ(f.completes, 1) << "steps after the fifth complete nothing again";
    EXPECT_FALSE(f.mode->isActive) << "deactivateOnEnoughScrubbing";
    EXPECT_EQ(f.animator->speed(), 1.0f) << "the deactivated mode lets the clip play on";
}

// Guards the reset of the scrub length, which each overload has to perform. If one kept the old
// length, 3 units before and 3 after would pass the total of 5 and count as a completion.
TEST(AnimationScrub, EveryFormOfActivationStartsANewScrub) {
    const ITMIdentificationInfo info(0);
    // Two of the lambdas hold a reference to info and pass its address on, so info must outlive
    // this list. It does, being declared before it.
    const std::vector<std::pair<const char*, std::function<void(InputTranslationComponent&)>>> forms = {
        {"ActivateMode(idx)", [](InputTranslationComponent& c) { c.ActivateMode(0); }},
        {"ActivateMode(idx, cIdx)", [](InputTranslationComponent& c) { c.ActivateMode(0, 3); }},
        {"ActivateMode(info)", [&](InputTranslationComponent& c) { c.ActivateMode(&info); }},
        {"SwitchToInputTranslationMode(info)", [&](InputTranslationComponent& c) { c.SwitchToInputTranslationMode(&info); }},
    };
    for (const auto& [name, activate] : forms) {
        SCOPED_TRACE(name);
        AnimationScrub f;
        f.Build();
        f.t.w.play(DragAgainst({100, 100, 100}));
        EXPECT_NEAR(f.mode->CurrentScrubLength(), 3.0f, 1e-4f);
        // Makes the mode inactive first, so that the call under test really activates it and does
        // not meet a mode that is already running.
        f.component->DeactivateMode(0);
        activate(*f.component);
        EXPECT_TRUE(f.mode->isActive);
        EXPECT_EQ(f.mode->CurrentScrubLength(), 0.0f);
        f.t.w.play(DragAgainst({100, 100, 100}));
        EXPECT_EQ(f.completes, 0) << "3 + 3 would have completed a scrub of 5";
    }
}

// Leaving the mode must give the animator its speed of 1 back, whichever call does it. An overload
// that missed this would leave the door frozen at 0.2.
TEST(AnimationScrub, EveryFormOfDeactivationLetsTheClipPlayOn) {
    const ITMIdentificationInfo info(0);
    // Index 1 is the event mode that Build adds second. Switching to it is expected to deactivate
    // the animation mode as a side effect.
    const ITMIdentificationInfo other(1);
    const std::vector<std::pair<const char*, std::function<void(InputTranslationComponent&)>>> forms = {
        {"DeactivateMode(idx)", [](InputTranslationComponent& c) { c.DeactivateMode(0); }},
        {"DeactivateMode(idx, cIdx)", [](InputTranslationComponent& c) { c.DeactivateMode(0, 2); }},
        {"DeactivateMode(info)", [&](InputTranslationComponent& c) { c.DeactivateMode(&info); }},
        {"SwitchToInputTranslationMode(other)", [&](InputTranslationComponent& c) { c.SwitchToInputTranslationMode(&other); }},
    };
    for (const auto& [name, deactivate] : forms) {
        SCOPED_TRACE(name);
        AnimationScrub f;
        f.Build();
        f.t.w.play(DragAgainst({10, 10}));
        // Without a frozen clip to begin with, finding a speed of 1 after the call would prove
        // nothing.
        ASSERT_EQ(f.animator->speed(), 0.0f);
        deactivate(*f.component);
        EXPECT_FALSE(f.mode->isActive);
        EXPECT_EQ(f.animator->speed(), 1.0f);
        f.t.w.frames(30);  // half a second of the one-second clip, from 0.2
        // The tolerance of 0.02 is slightly more than one frame (1/60 s, about 0.017), so the
        // exact frame in which playback resumes does not matter.
        EXPECT_NEAR(f.animator->currentStateNormalizedTime(), 0.7f, 0.02f);
    }
}

// Translation and control of the animator are separate. Records still move normalizedTime while
// the mode is inactive, but the clip runs at its own pace.
TEST(AnimationScrub, AnInactiveModeStillTranslatesButNoLongerHoldsTheFrame) {
    AnimationScrub f;
    f.Build();
    f.component->DeactivateMode(0);
    f.t.w.play(DragAgainst({10, 10, 10}));
    EXPECT_NEAR(f.mode->normalizedTime, 0.3f, 1e-4f) << "records are translated while inactive";
    EXPECT_GT(f.animator->currentStateNormalizedTime(), 0.05f) << "the clip plays on: no frame is held";

    // The mode scrubs door_open only. Activating it while door_idle plays must neither switch the
    // state back nor set the speed to 0.
    f.animator->play("door_idle");
    f.component->ActivateMode(0);
    // Several frames pass so that a mode which interfered on a later update, not just on
    // activation, would be caught as well.
    f.t.w.frames(5);
    EXPECT_EQ(f.animator->currentStateName(), "door_idle") << "another state playing is left alone";
    EXPECT_EQ(f.animator->speed(), 1.0f);
}

// A rejected record must leave no trace: no movement, no scrub length and no progress report, only
// the error that fits the case.
TEST(AnimationScrub, BadSetUpAndRecordsOtherThanDragUpdatesAreReportedAndChangeNothing) {
    struct Case {
        const char* extra;
        const char* events;
        const char* error;
    };
    const Case cases[] = {
        {R"(, "anim": null)", R"(["UpdateInput"])", "Invalid animator given in AnimationInputTranslationMode!"},
        {R"(, "animClipName": "")", R"(["UpdateInput"])", "Invalid anim clip name given in AnimationInputTranslationMode!"},
        {"", R"(["StartInput"])", "Only Dragging Update Data compatible with AnimationInputTranslationMode!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        AnimationScrub f;
        f.Build(std::string(c.extra) + R"(, "connectedInputEvents": )" + c.events);
        // Drops whatever building the scene logged, so the errors examined below come from the
        // drag.
        f.log.clear();
        f.t.w.play(DragAgainst({10}));
        const std::vector<std::string> errors = f.log.texts(LogLevel::Error);
        // One drag may log the same error several times, once per record, so the number is left
        // open. The check for emptiness is needed because the loop would pass on an empty list.
        ASSERT_FALSE(errors.empty());
        for (const std::string& e : errors) EXPECT_EQ(e, c.error);
        EXPECT_EQ(f.mode->normalizedTime, 0.0f);
        EXPECT_EQ(f.mode->CurrentScrubLength(), 0.0f);
        EXPECT_TRUE(f.progress.empty());
    }
}

}  // namespace

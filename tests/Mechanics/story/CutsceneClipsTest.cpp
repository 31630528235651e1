// The cutscene clips of the story mechanics, read from data and played by a director.

#include <gtest/gtest.h>

#include "engine/core/EventHookHolder.h"
#include "StoryFixture.h"

namespace storytest {
namespace {

using CutsceneClips = StoryWorld;

// Four clips sit on one two-second director, and the checks fall between their start times. The
// clips start at 0.2, 0.2, 0.5 and 1.0 s, and the runs stop at about 0.3, 0.6, 1.1 and 2.6 s, so a
// clip that fires early or late shows up in the sample next to it.
TEST_F(CutsceneClips, ADirectorAsksItsQuestionSwitchesObjectsAndFiresItsHook) {
    auto cutscene = engine::Template::fromText(R"({"name": "Scene", "children": [
        {"name": "Curtain"},
        {"name": "Lamp", "active": false},
        {"name": "Cue", "components": [{"type": "EventHookHolder"}]},
        {"name": "Question", "components": [{"type": "UISequence", "uiOptionType": "Text"}]},
        {"name": "Director", "components": [{"type": "PlayableDirector", "duration": 2, "clips": [
            {"type": "DeactivateClip", "start": 0.2, "duration": 0, "target": "/Scene/Curtain", "activate": false},
            {"type": "DeactivateClip", "start": 0.2, "duration": 0, "target": "/Scene/Lamp", "activate": true},
            {"type": "EventHookClip", "start": 0.5, "duration": 0, "exposedHolder": "/Scene/Cue"},
            {"type": "DialogChoiceClip", "start": 1.0, "duration": 0, "target": "/Scene/Question"}]}]}]})",
                                                 "cutscene.json");
    ASSERT_TRUE(cutscene);
    engine::SceneObject* root = world.instantiate(*cutscene);
    // Looks the object up by name on every call and must also reach Lamp, which starts inactive. A
    // missing name would be dereferenced as null, so the names have to match the template.
    auto child = [&](const char* name) { return &root->transform().find(name)->sceneObject(); };
    auto* uis = child("Question")->getComponent<Mechanics::UISequence>();
    // The template carries neither a panel nor answers, so both are wired by hand before Play; the
    // question clip at 1.0 s needs them to show its two buttons.
    uis->textOptionsPanel = panel;
    uis->uiOptions = {textRecord("Yes"), textRecord("No")};
    int cues = 0;
    child("Cue")->getComponent<engine::EventHookHolder>()->hook.addListener([&] { ++cues; });
    child("Director")->getComponent<engine::PlayableDirector>()->Play();

    run(0.3f);
    EXPECT_FALSE(child("Curtain")->activeSelf());
    EXPECT_TRUE(child("Lamp")->activeSelf());
    EXPECT_EQ(cues, 0);
    // Now at about 0.6 s: the hook clip at 0.5 s has fired, while the question at 1.0 s must still
    // be waiting.
    run(0.3f);
    EXPECT_EQ(cues, 1);
    EXPECT_TRUE(panel->OptionButtons().empty());
    run(0.5f);
    // The count stays at 1, so a zero-length clip fires once and not on each later frame.
    EXPECT_EQ(cues, 1);
    ASSERT_EQ(panel->OptionButtons().size(), 2u) << "the question was force-started";
    EXPECT_EQ(uis->ActivePanel(), panel);
    // Runs to about 2.6 s, past the director's duration of 2 s, so the curtain is checked after
    // the timeline has ended.
    run(1.5f);
    EXPECT_FALSE(child("Curtain")->activeSelf()) << "a deactivate clip's change outlasts it";
}

// Plays two half-second directors in order from the manager's own definition, with the completion
// event wired in data to Done's hook. At 0.7 s the first has ended and the second is current; at
// 1.2 s both are over and the hook must have run exactly once.
TEST_F(CutsceneClips, ACinematicFromDataRunsItsLocalDefinition) {
    auto scene = engine::Template::fromText(R"({"name": "Story", "children": [
        {"name": "First", "components": [{"type": "PlayableDirector", "duration": 0.5}]},
        {"name": "Second", "components": [{"type": "PlayableDirector", "duration": 0.5}]},
        {"name": "Cinematic", "components": [{"type": "CinematicsManager", "useLocalDefinition": true,
            "localMechanicDefinition": {"type": "CinematicsDefinition", "startingCutsceneIndex": 0, "cutscenes": [
                {"cutscenePlayable": "/Story/First"}, {"cutscenePlayable": "/Story/Second"}]},
            "onManagerComplete": [{"target": "/Story/Done", "component": "EventHookHolder", "method": "Execute"}]}]},
        {"name": "Done", "components": [{"type": "EventHookHolder"}]}]})",
                                             "story.json");
    ASSERT_TRUE(scene);
    engine::SceneObject* root = world.instantiate(*scene);
    auto child = [&](const char* name) { return &root->transform().find(name)->sceneObject(); };
    int done = 0;
    // Subscribed before the mechanic starts, so a completion that came too early would be counted
    // as well.
    child("Done")->getComponent<engine::EventHookHolder>()->hook.addListener([&] { ++done; });
    auto* cinematic = child("Cinematic")->getComponent<Mechanics::CinematicsManager>();
    cinematic->DebugRunMechanic();
    // No frame has run yet: the first cutscene has to be current as soon as the call returns.
    EXPECT_EQ(cinematic->CurrentCutscene(), child("First")->getComponent<engine::PlayableDirector>());
    run(0.7f);
    EXPECT_EQ(cinematic->CurrentCutscene(), child("Second")->getComponent<engine::PlayableDirector>());
    run(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace storytest

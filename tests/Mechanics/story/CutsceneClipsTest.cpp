// The cutscene clips of the story mechanics, read from data and played by a director.

#include <gtest/gtest.h>

#include "engine/core/EventHookHolder.h"
#include "StoryFixture.h"

namespace storytest {
namespace {

using CutsceneClips = StoryWorld;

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
    auto child = [&](const char* name) { return &root->transform().find(name)->sceneObject(); };
    auto* uis = child("Question")->getComponent<Mechanics::UISequence>();
    uis->textOptionsPanel = panel;
    uis->uiOptions = {textRecord("Yes"), textRecord("No")};
    int cues = 0;
    child("Cue")->getComponent<engine::EventHookHolder>()->hook.addListener([&] { ++cues; });
    child("Director")->getComponent<engine::PlayableDirector>()->Play();

    run(0.3f);
    EXPECT_FALSE(child("Curtain")->activeSelf());
    EXPECT_TRUE(child("Lamp")->activeSelf());
    EXPECT_EQ(cues, 0);
    run(0.3f);
    EXPECT_EQ(cues, 1);
    EXPECT_TRUE(panel->OptionButtons().empty());
    run(0.5f);
    EXPECT_EQ(cues, 1);
    ASSERT_EQ(panel->OptionButtons().size(), 2u) << "the question was force-started";
    EXPECT_EQ(uis->ActivePanel(), panel);
    run(1.5f);
    EXPECT_FALSE(child("Curtain")->activeSelf()) << "a deactivate clip's change outlasts it";
}

}  // namespace
}  // namespace storytest

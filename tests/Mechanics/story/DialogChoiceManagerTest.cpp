// A dialog choice asks its question through the level planner on the shipped dialog template and
// reports the chosen answer.

#include <gtest/gtest.h>

#include "engine/ui/UiText.h"
#include "StoryFixture.h"

namespace storytest {
namespace {

using Dialog = StoryWorld;

// Follows one question from setup to answer. Setup alone must create the sequence and queue it on
// the planner; the start then brings up the panel, and pressing a button reports the index back
// through the callback.
TEST_F(Dialog, SetupQueuesAFreshQuestionAndStartShowsItsAnswers) {
    dialogs->SetupMechanic(question({"Lemonade", "Iced tea", "Water"}, 0.25f));
    ASSERT_TRUE(dialogs->IsMechanicSetup());
    Mechanics::UISequence* uis = dialogs->CurrentDialogSequence();
    ASSERT_NE(uis, nullptr);
    EXPECT_EQ(uis->sceneObject().name(), "DialogSequence 0");
    EXPECT_EQ(uis->transform().parent(), &dialogs->transform());
    EXPECT_EQ(uis->UiOptionType(), Mechanics::UIOptionType::Text);
    EXPECT_FALSE(uis->SequenceCompleteButtonPresent());
    ASSERT_EQ(uis->uiOptions.size(), 3u);
    EXPECT_EQ(uis->uiOptions[1]->optionText, "Iced tea");
    EXPECT_TRUE(uis->uiOptions[1]->optionHasText);
    EXPECT_TRUE(uis->uiOptions[1]->callSequenceCompleteOnPress);
    ASSERT_EQ(planner->levelQueue.size(), 1u);
    EXPECT_EQ(planner->levelQueue[0].sequence.get(), uis);
    EXPECT_FLOAT_EQ(planner->levelQueue[0].postResolutionWaitTime, 0.25f);

    // No answer has index -1, so the value stays recognisable if the callback never runs or
    // delivers a result of another type.
    int32_t chosen = -1;
    dialogs->StartMechanic([&](Mechanics::MechanicResultPtr r) {
        if (auto* answer = dynamic_cast<Mechanics::DialogChoiceResult*>(r.get())) chosen = answer->dialogChoiceIdx;
    });
    // The panel is read only after a frame has run, not straight after the start.
    frame();
    Mechanics::OptionsPanel* panel = uis->ActivePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->sceneObject().activeInHierarchy());
    ASSERT_EQ(panel->OptionButtons().size(), 3u);
    EXPECT_EQ(panel->OptionButtons()[2]->optionText->text, "Water");
    const float firstY = panel->OptionButtons()[0]->getComponent<engine::ui::UiRect>()->anchoredPosition.y;
    const float secondY = panel->OptionButtons()[1]->getComponent<engine::ui::UiRect>()->anchoredPosition.y;
    EXPECT_LT(secondY, firstY) << "answers are stacked top down";

    // Index 1 is "Iced tea", as indices count from zero. No frame runs between the press and the
    // checks, so the result, the end of the mechanic, the hidden panel and the planner's step from
    // 0 to 1 must all happen within the press, without waiting out the 0.25 s.
    answer(1);
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(dialogs->IsMechanicOngoing());
    EXPECT_FALSE(panel->sceneObject().activeInHierarchy());
    EXPECT_EQ(planner->CurrentQueueIndex(), 1);
}

// The counter gives the number in the name and then goes up: the first setup makes "DialogSequence
// 0", the second "DialogSequence 1", and the counter ends at 2.
TEST_F(Dialog, EachSetupMakesItsOwnNumberedQuestion) {
    dialogs->SetupMechanic(question({"A"}));
    Mechanics::UISequence* first = dialogs->CurrentDialogSequence();
    dialogs->SetupMechanic(question({"B"}));
    EXPECT_NE(dialogs->CurrentDialogSequence(), first);
    EXPECT_EQ(dialogs->CurrentDialogSequence()->sceneObject().name(), "DialogSequence 1");
    EXPECT_EQ(dialogs->DialogSequenceCounter(), 2);
}

TEST_F(Dialog, ATemplateWithoutAUISequenceFailsTheSetup) {
    // Replaces the fixture's template after the manager has been activated, so the setup has to
    // read the field when it is called.
    dialogs->defaultUISequencePrefab = engine::Template::fromText(R"({"name": "Empty"})", "empty.json");
    dialogs->SetupMechanic(question({"A"}));
    EXPECT_FALSE(dialogs->IsMechanicSetup());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "The defaultUISequencePrefab of DialogChoice has no UISequence in Dialogs!"));
    // A failed setup must leave nothing behind in the planner's queue.
    EXPECT_TRUE(planner->levelQueue.empty());
}

// Null in gives null out plus one error. The whole error list is compared, so a second error would
// fail the test too.
TEST_F(Dialog, ConvertingWithoutASequenceIsReported) {
    Mechanics::DialogSequence d;
    EXPECT_EQ(d.ModifyUISequenceForDialogChoices(nullptr), nullptr);
    EXPECT_EQ(errors(), Strings({"Received invalid UISequence while modifying it in ModifyUISequenceForDialogChoices!"}));
}

}  // namespace
}  // namespace storytest

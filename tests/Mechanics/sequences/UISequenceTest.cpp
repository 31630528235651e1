// The UI sequence on a real options panel: choices, limits, the completion button, the panel's
// visibility and the sequence's listeners on its records.

#include <gtest/gtest.h>

#include "Mechanics/LevelPlanningManager.h"
#include "Mechanics/UISequence.h"
#include "tests/Mechanics/framework/OptionsFixture.h"

namespace sequencestest {
namespace {

using namespace mechanicstest;
using Mechanics::UISequence;

// Runs a question with two answers, Tea at index 0 and Coffee at index 1, on a real panel and
// follows a press through to the planner. A start shows the panel, and the next frame has its
// buttons ready. A press goes through the option's record to the sequence, which announces the
// index and, unless a completion button is shown, resolves, hides the panel and moves the planner
// on. Tests that need several presses or starts turn the completion button on to keep the sequence
// open. The question's object stays inactive until its panel and options are set.
class UISequences : public OptionsWorld {
protected:
    void SetUp() override {
        OptionsWorld::SetUp();
        engine::SceneObject& p = world.createObject("Planner");
        p.setTag("LevelPlanner");
        planner = p.addComponent<Mechanics::LevelPlanningManager>();
        engine::SceneObject& o = world.createObject("Question");
        o.setActive(false);
        uis = o.addComponent<UISequence>();
        uis->normalOptionsPanel = panel;
        uis->uiOptions = {textRecord("Tea"), textRecord("Coffee")};
        o.setActive(true);
        planner->levelQueue.emplace_back(uis, 0.0f);
        log.clear();
    }
    // at() throws if the panel has no button i yet, which is why the tests run frame() between a
    // start and a press.
    Mechanics::OptionButton& button(size_t i) { return *panel->OptionButtons().at(i).get(); }
    void press(size_t i) { button(i).OnPressOption(); }

    Mechanics::LevelPlanningManager* planner = nullptr;
    UISequence* uis = nullptr;
};

TEST_F(UISequences, ACompletingOptionResolvesTheSequenceAndHidesThePanel) {
    std::vector<int32_t> chosen;
    uis->onOptionChosen.addListener([&](Mechanics::OptionButton*, int32_t idx) { chosen.push_back(idx); });
    planner->GameStart();
    frame();
    ASSERT_EQ(panel->OptionButtons().size(), 2u);
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(panel->AttachedSequence(), uis);

    // The whole chain runs inside this call, with no further frame: the listener hears index 1,
    // the sequence resolves, the panel hides, and the planner moves to 1, one past its single
    // entry.
    press(1);
    EXPECT_EQ(chosen, std::vector<int32_t>({1}));
    EXPECT_TRUE(uis->IsSequenceComplete());
    EXPECT_TRUE(uis->PostConditions().outcomeWasPositive);
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_EQ(planner->CurrentQueueIndex(), 1);
    EXPECT_EQ(uis->SubscribedRecordCount(), 0u) << "a resolved sequence lets go of its records";
}

/// Starts nothing of its own: resolved by the test.
class Step : public Mechanics::BaseSequence {
public:
    int starts = 0;
    void SequenceStarted() override { ++starts; }
};

// The answer picks the queue entry that follows: the planner has moved past the question when
// the choice is announced, so a listener may point it anywhere before the wait ends.
TEST_F(UISequences, TheChosenAnswerDecidesWhichSequenceFollows) {
    struct Case {
        size_t answer;
        int32_t branchIndex;  ///< the queue entry the answer leads to
    } cases[] = {{0, 1}, {1, 2}};
    for (const Case& c : cases) {
        // The entry from SetUp() has no wait. This queue gives the question 0.2 s, the time in
        // which a listener can still redirect the planner. The index goes back to 0 because the
        // previous case left it at a branch.
        planner->levelQueue.clear();
        planner->SetNextQueueIndex(0);
        auto* tea = world.createObject("TeaBranch").addComponent<Step>();
        auto* coffee = world.createObject("CoffeeBranch").addComponent<Step>();
        planner->levelQueue.emplace_back(uis, 0.2f);
        planner->levelQueue.emplace_back(tea, 0.0f);
        planner->levelQueue.emplace_back(coffee, 0.0f);
        // For answer 1 the planner already points at entry 1 when the listener runs; the listener
        // moves it to 2, so coffee starts and tea is passed over. Answer 0 sets the 1 that is
        // already there.
        const std::vector<int32_t> branches = {1, 2};
        const engine::SubscriptionId id = uis->onOptionChosen.addListener(
            [&](Mechanics::OptionButton*, int32_t idx) { planner->SetNextQueueIndex(branches.at(static_cast<size_t>(idx))); });
        planner->GameStart();
        frame();
        press(c.answer);
        // These frames have to outlast the 0.2 s wait, or neither branch would have started.
        for (int i = 0; i < 20; ++i) frame();
        EXPECT_EQ(tea->starts, c.branchIndex == 1 ? 1 : 0) << "answer " << c.answer;
        EXPECT_EQ(coffee->starts, c.branchIndex == 2 ? 1 : 0) << "answer " << c.answer;
        EXPECT_EQ(planner->RunningSequence(), c.branchIndex == 1 ? static_cast<Mechanics::BaseSequence*>(tea) : coffee);
        // The listener refers to `branches`, which dies at the end of this pass while the question
        // lives on. Left in place, it would read a destroyed vector at the next answer.
        uis->onOptionChosen.removeListener(id);
    }
}

// A question met again in the queue (the next customer's order) takes its answers afresh: the
// count of the first run would otherwise leave the second without a choice.
TEST_F(UISequences, ASecondRunTakesChoicesAfresh) {
    // The same sequence object fills entries 0 and 1 and allows one choice. press(0) uses it up,
    // so press(1) can count only because the second start sets the count back and the previous
    // index to -1.
    uis->optionChooseCountLimit = 1;
    planner->levelQueue.emplace_back(uis, 0.0f);
    planner->GameStart();
    frame();
    press(0);
    ASSERT_EQ(planner->CurrentQueueIndex(), 1);
    frame();
    frame();
    ASSERT_TRUE(panelObject->activeSelf()) << "the second run shows the panel again";
    EXPECT_TRUE(uis->CanChooseMoreOptions());
    EXPECT_EQ(uis->PreviousOptionIdx(), -1);
    press(1);
    EXPECT_EQ(planner->CurrentQueueIndex(), 2);
    EXPECT_TRUE(uis->PostConditions().outcomeWasPositive);
}

TEST_F(UISequences, AnUnsuccessfulOptionLosesTheGame) {
    // The flag of the chosen option becomes the sequence's outcome, and as this is the last entry,
    // that outcome also decides the level.
    uis->uiOptions[0]->isSuccessfulOption = false;
    planner->GameStart();
    frame();
    press(0);
    EXPECT_TRUE(GameFramework::GameManager::gameEnded());
    EXPECT_TRUE(log.contains(engine::LogLevel::Information, "Game Ended. Was Level Completed: False"));
}

// Each start used to add the sequence's listeners to its records again, so one press counted as
// many choices as there had been starts.
TEST_F(UISequences, StartingAgainListensToEachRecordOnce) {
    uis->sequenceCompleteButtonPresent = true;  // presses do not resolve: the sequence can start again
    int selected = 0;
    uis->onOptionSelected.addListener([&](Mechanics::OptionButton*, int32_t) { ++selected; });
    uis->ForceStartSequence();
    uis->ForceStartSequence();
    uis->ForceStartSequence();
    frame();
    // Three starts leave one subscription for each of the two records: 2, not 6.
    EXPECT_EQ(uis->SubscribedRecordCount(), 2u);
    EXPECT_EQ(uis->uiOptions[0]->OptionPressEvent.listenerCount(), 2u) << "the panel's and the sequence's";
    press(0);
    EXPECT_EQ(uis->OptionChooseCount(), 1);
    EXPECT_EQ(selected, 1);
}

TEST_F(UISequences, TheCompletionButtonResolvesWithTheLastChoice) {
    uis->sequenceCompleteButtonPresent = true;
    std::vector<int32_t> reported;
    uis->onSequenceCompleteButtonPressed.addListener([&](int32_t idx) { reported.push_back(idx); });
    planner->GameStart();
    frame();
    EXPECT_TRUE(tickHolder->activeSelf());
    // With a completion button shown, a press just records the choice. A later press replaces an
    // earlier one, so 0 followed by 1 is reported as a single 1.
    press(0);
    press(1);
    EXPECT_FALSE(uis->IsSequenceComplete()) << "options do not resolve while a completion button is shown";
    EXPECT_TRUE(panelObject->activeSelf());
    panel->OnSequenceCompletePressed();
    EXPECT_EQ(reported, std::vector<int32_t>({1}));
    EXPECT_TRUE(uis->IsSequenceComplete());
    EXPECT_FALSE(panelObject->activeSelf());
}

TEST_F(UISequences, TheChoiceLimitAndTheNoRepeatRule) {
    // The completion button keeps the sequence open. Without it the first press would resolve it,
    // before the limit of 2 or the rule against repeats could matter.
    uis->sequenceCompleteButtonPresent = true;
    uis->optionChooseCountLimit = 2;
    uis->canExecuteOptionsConsecutively = false;
    planner->GameStart();
    frame();
    press(0);
    EXPECT_FALSE(uis->CanChooseOption(0)) << "no repeat";
    EXPECT_TRUE(uis->CanChooseOption(1));
    // Refused as a repeat, so the count stays at 1 and the limit is not used up; the other option
    // is then accepted as the second choice.
    press(0);
    EXPECT_EQ(uis->OptionChooseCount(), 1);
    press(1);
    EXPECT_EQ(uis->OptionChooseCount(), 2);
    EXPECT_FALSE(uis->CanChooseMoreOptions());
    EXPECT_FALSE(button(0).Button()->interactable) << "all options are disabled at the limit";
    EXPECT_FALSE(button(1).Button()->interactable);
}

TEST_F(UISequences, WithoutAPanelOrOptionsTheSequenceFails) {
    struct Case {
        const char* what;
        bool removePanel;
        const char* warning;
    } cases[] = {
        {"no records", false, "UISequence Question has no options to show! Failing it."},
        {"no panel", true, "UISequence Question has no options panel to show! Failing it."},
    };
    // The order of the cases matters, as the second takes the panel away for good. It also puts a
    // record back, so that the missing panel is the one reason left to fail.
    for (const Case& c : cases) {
        log.clear();
        uis->uiOptions.clear();
        if (c.removePanel) {
            uis->uiOptions = {textRecord("Tea")};
            uis->normalOptionsPanel = nullptr;
        }
        uis->ForceStartSequence();
        EXPECT_TRUE(uis->IsSequenceComplete()) << c.what;
        EXPECT_FALSE(uis->PostConditions().outcomeWasPositive) << c.what;
        EXPECT_EQ(warnings(), Strings({c.warning})) << c.what;
    }
}

TEST_F(UISequences, TheTextTypeUsesTheTextPanel) {
    engine::SceneObject& textPanelObject = world.createObject("TextPanel", &canvas->transform());
    textPanelObject.setActive(false);
    auto* textParent = &world.createObject("TextOptions", &textPanelObject.transform());
    auto* textPanel = textPanelObject.addComponent<Mechanics::OptionsPanel>();
    textPanel->normalOptionPrefab = normalTemplate;
    textPanel->textOptionPrefab = textTemplate;
    textPanel->optionsParent = textParent;
    textPanel->tickObject = tick;
    textPanelObject.setActive(true);
    uis->textOptionsPanel = textPanel;
    uis->uiOptionType = Mechanics::UIOptionType::Text;
    uis->ForceStartSequence();
    frame();
    EXPECT_EQ(uis->ActivePanel(), textPanel);
    ASSERT_EQ(textPanel->OptionButtons().size(), 2u);
    EXPECT_EQ(textPanel->OptionButtons()[0]->sceneObject().name(), "TextOption");
    // The normal panel is still assigned, so its empty list shows that the option type chose the
    // panel, not the lack of another one.
    EXPECT_TRUE(panel->OptionButtons().empty());
}

}  // namespace
}  // namespace sequencestest

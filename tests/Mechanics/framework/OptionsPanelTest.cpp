/*
 * Exercises OptionsPanel from the outside: which buttons a show builds, what a second show
 * replaces, and how missing records, parents or templates are handled. Most tests show records
 * through the fixture and then inspect the button list, the children of optionsParent and the
 * error log, while the press tests tap screen points and read the sequence's events. ShowOptions
 * is called directly where the fixture's helper would hide an argument or touch buttons that are
 * not expected to exist. The last test leaves the panel out and reads records straight from JSON.
 */
#include <nlohmann/json.hpp>

#include "engine/core/LoadContext.h"
#include "OptionsFixture.h"

using namespace mechanicstest;
using Mechanics::OptionDataList;
using Mechanics::OptionDataPtr;
using Mechanics::UIOptionType;

namespace {
class OptionsPanels : public OptionsWorld {};
}  // namespace

TEST_F(OptionsPanels, ShowOptionsBuildsOneButtonPerRecordInOrderAndSkipsEmptyEntries) {
    // The gap in the middle separates the two numberings: two buttons are built, but the second
    // keeps index 2, its place in the list.
    OptionDataList records = {textRecord("A"), nullptr, textRecord("C")};
    // All three components reach the transform's local scale, while the UiRect takes only x and y.
    records[2]->optionIconScale = {0.5f, 0.75f, 1.0f};
    show(records, true);
    const auto& buttons = panel->OptionButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->OptionIdx(), 0);
    EXPECT_EQ(buttons[1]->OptionIdx(), 2) << "indices are positions in the records' list";
    EXPECT_EQ(buttons[1]->sceneObject().transform().localScale(), glm::vec3(0.5f, 0.75f, 1.0f));
    EXPECT_EQ(buttons[1]->getComponent<engine::ui::UiRect>()->scale, glm::vec2(0.5f, 0.75f));
    EXPECT_EQ(optionsParent->transform().childCount(), 2);
    EXPECT_EQ(buttons[0]->sceneObject().name(), "Option") << "the normal template";
    EXPECT_EQ(panel->AttachedSequence(), sequence);
    EXPECT_TRUE(tickHolder->activeSelf());
    EXPECT_FALSE(background->enabled()) << "only a show that asks enables the background";
    EXPECT_TRUE(errors().empty());
}

TEST_F(OptionsPanels, ShowingAgainReplacesTheButtonsWithoutSubscribingTwice) {
    OptionDataList records = {textRecord("A"), textRecord("B")};
    show(records, false);
    EXPECT_FALSE(tickHolder->activeSelf()) << "no completion button asked for";
    // Counted after the first show as the baseline. If the second show kept the old subscriptions,
    // the count would grow and one press would be handled twice.
    const size_t listeners = records[0]->OptionPressEvent.listenerCount();
    // A Ref turns false once its object is destroyed, so it can be tested after the replacement
    // where a raw pointer could not.
    engine::Ref<Mechanics::OptionButton> old = panel->OptionButtons()[0];

    // Text type and a requested background, both different from the first show, prove that the new
    // arguments take effect.
    panel->ShowOptions(records, true, sequence, true, UIOptionType::Text);
    frame();
    EXPECT_FALSE(old) << "the old buttons are gone";
    EXPECT_EQ(optionsParent->transform().childCount(), 2);
    EXPECT_EQ(panel->OptionButtons()[0]->sceneObject().name(), "TextOption");
    EXPECT_EQ(records[0]->OptionPressEvent.listenerCount(), listeners);
    EXPECT_EQ(records[0]->OptionDragStartEvent.listenerCount(), 1u);
    EXPECT_TRUE(tickHolder->activeSelf());
    EXPECT_TRUE(background->enabled());
}

TEST_F(OptionsPanels, WithoutRecordsOrParentOnlyTheSequenceIsAttached) {
    show({textRecord("A")});
    auto* other = world.createObject("Other").addComponent<FakeSequence>();
    // An empty list still swaps the attached sequence but goes no further: the button from the
    // first show stays and the requested background is not enabled.
    panel->ShowOptions({}, true, other, true, UIOptionType::Normal);
    frame();
    EXPECT_EQ(panel->AttachedSequence(), other);
    EXPECT_EQ(panel->OptionButtons().size(), 1u) << "the shown buttons stay";
    EXPECT_FALSE(background->enabled());

    // The same early stop applies without a parent. The one remaining child is the button built
    // for "A", so nothing was added for "B".
    panel->optionsParent = nullptr;
    panel->ShowOptions({textRecord("B")}, true, sequence, true, UIOptionType::Normal);
    frame();
    EXPECT_EQ(panel->AttachedSequence(), sequence);
    EXPECT_EQ(optionsParent->transform().childCount(), 1);
}

TEST_F(OptionsPanels, ATemplateWithoutAnOptionButtonIsReported) {
    // A valid template whose object lacks the OptionButton component, so the failure appears when
    // the option is built, not when the text is parsed.
    panel->normalOptionPrefab = engine::Template::fromText(R"({"name": "Plain"})", "plain.json");
    panel->ShowOptions({textRecord("A")}, false, sequence, false, UIOptionType::Normal);
    EXPECT_EQ(errors(), Strings{"Couldn't instantiate option!"});
    EXPECT_TRUE(panel->OptionButtons().empty());
}

TEST_F(OptionsPanels, WithoutBothTemplatesNoButtonsAreBuilt) {
    // Only the text template is removed although the show asks for normal options: the panel needs
    // both whichever type is requested, and it stays silent when one is absent.
    panel->textOptionPrefab = nullptr;
    panel->ShowOptions({textRecord("A")}, false, sequence, false, UIOptionType::Normal);
    frame();
    EXPECT_EQ(optionsParent->transform().childCount(), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(OptionsPanels, TheCompletionButtonTellsTheAttachedSequence) {
    show({textRecord("A")}, true);
    // The panel's bottom edge is at 960 - 400 = 560 and the tick sits 100 above it, so the tap
    // goes to (540, 660).
    tap({540.0f, 960.0f - 400.0f + 100.0f});
    EXPECT_EQ(sequence->events, Strings{"complete 11"});
}

TEST_F(OptionsPanels, APanelWithoutItsCompletionButtonIsReportedAtCreation) {
    // The object is active when the component is added, so the check runs at once, without any
    // show or tick.
    engine::SceneObject& o = world.createObject("Bare");
    o.addComponent<Mechanics::OptionsPanel>();
    EXPECT_EQ(errors(), Strings{"Sequence complete button is required but the reference is not set in the Options Panel."});
}

TEST_F(OptionsPanels, DisableAllOptionsStopsEveryButtonTakingPresses) {
    OptionDataList records = {textRecord("A"), textRecord("B")};
    show(records);
    // Watching matters here: without it the event list would stay empty even if the taps were
    // accepted, and the final check would prove nothing.
    sequence->Watch(records);
    panel->DisableAllOptions();
    for (const auto& b : panel->OptionButtons()) EXPECT_FALSE(b->Button()->interactable);
    tap(buttonCentre(0));
    tap(buttonCentre(1));
    EXPECT_TRUE(sequence->events.empty());
}

TEST_F(OptionsPanels, RecordsReadFromDataKeepTheirDefaultsAndHooks) {
    const engine::TypeInfo* info = engine::TypeRegistry::instance().find("OptionData");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->findField("OptionPressEvent"));
    // Only the record reader is exercised here: a list with an empty entry and one record.
    engine::LoadContext ctx("records.json");
    OptionDataList list;
    // A null in the array becomes an empty pointer and keeps its place, the kind of gap
    // ShowOptions skips. Fields absent from the second entry must keep the record's defaults,
    // which the last three checks confirm.
    const auto json = engine::Json::parse(R"([null, {"optionText": "Hi", "optionHasText": true, "isSuccessfulOption": false}])");
    ASSERT_TRUE(engine::readField(json, list, ctx));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], nullptr);
    ASSERT_TRUE(list[1]);
    EXPECT_EQ(list[1]->optionText, "Hi");
    EXPECT_FALSE(list[1]->isSuccessfulOption);
    EXPECT_TRUE(list[1]->canOptionBeClicked);
    EXPECT_TRUE(list[1]->callSequenceCompleteOnPress);
    EXPECT_EQ(list[1]->optionIconScale, glm::vec3(1.0f));
}

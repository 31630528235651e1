/*
 * Presses, drags and hovers option buttons and checks what reaches the sequence, the records'
 * actions and the buttons' looks. A test fills records, shows them on the panel, lets the sequence
 * watch them and then sends input; the sequence's event list tells which presses were accepted.
 * Flags on the record and limits on the sequence both decide whether a press counts, and a refused
 * one must leave no trace. The last test stands apart and steps the hover tween with exact tick
 * lengths.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenSystem.h"
#include "Mechanics/OptionHover.h"
#include "OptionsFixture.h"

using namespace mechanicstest;
using Mechanics::OptionButton;
using Mechanics::OptionDataList;
using Mechanics::OptionDataPtr;

namespace {

class OptionButtons : public OptionsWorld {
protected:
    // The checked at() throws for an index with no button, so a panel that built too few fails the
    // test instead of reading past the end.
    OptionButton& button(size_t i) { return *panel->OptionButtons().at(i).get(); }
    engine::SceneObject& child(OptionButton& b, const char* name) {
        // The lookup result is dereferenced directly, so the name must exist under the button.
        return b.sceneObject().transform().find(name)->sceneObject();
    }
};

}  // namespace

TEST_F(OptionButtons, ShowTheirTextAndHideTheImageOnlyWhenThereIsNoIcon) {
    OptionDataPtr textOnly = textRecord("Tea");
    OptionDataPtr withIcon = textRecord("Coffee");
    withIcon->optionIcon = engine::render::TextureHandle{3, 1};
    withIcon->canOptionBeDragged = true;
    // The two records are opposites in icon and dragging, so one panel shows both outcomes of each
    // setting.
    show({textOnly, withIcon}, false, Mechanics::UIOptionType::Text);

    OptionButton& first = button(0);
    EXPECT_EQ(first.sceneObject().name(), "TextOption");
    EXPECT_EQ(first.optionText->text, "Tea");
    EXPECT_FALSE(first.optionImage->sceneObject().activeSelf());
    EXPECT_FALSE(first.getComponent<Mechanics::OptionDragHandler>()->CanOptionBeDragged());

    OptionButton& second = button(1);
    EXPECT_EQ(second.optionText->text, "Coffee");
    EXPECT_TRUE(second.optionImage->sceneObject().activeSelf());
    EXPECT_EQ(second.optionImage->texture, (engine::render::TextureHandle{3, 1}));
    EXPECT_TRUE(second.getComponent<Mechanics::OptionDragHandler>()->CanOptionBeDragged());
    EXPECT_EQ(second.OptionIdx(), 1);
}

TEST_F(OptionButtons, InitialisationNeedsARecordAndASequence) {
    // Made straight from the template instead of through show(), so the button starts without a
    // record or a sequence.
    engine::SceneObject* o = world.instantiate(*normalTemplate);
    auto* b = o->getComponent<OptionButton>();
    EXPECT_FALSE(b->InitOption(nullptr, 0, sequence));
    EXPECT_FALSE(b->InitOption(textRecord("x"), 0, nullptr));
    // The parameter accepts any component, so whether it really is a sequence has to be found out
    // at run time.
    EXPECT_FALSE(b->InitOption(textRecord("x"), 0, panel)) << "a component that is no sequence";
    EXPECT_FALSE(b->Initialized());
    b->OnPressOption();  // not initialised: nothing to do, nothing breaks
    // The refused attempts leave nothing behind that blocks a valid one. The index 2 given here is
    // the one that comes back in the event below.
    EXPECT_TRUE(b->InitOption(textRecord("x"), 2, sequence));
    EXPECT_TRUE(b->InitOption(textRecord("y"), 2, sequence)) << "again, on the same button";
    // Watch takes the record the button holds now, so it follows the second InitOption.
    sequence->Watch({b->OptionDataRef()});
    b->Button()->click();
    EXPECT_EQ(sequence->events, Strings{"chose 2 Option 11"}) << "one click, one press however often initialised";
}

TEST_F(OptionButtons, ATapReportsTheChosenOptionAndMovesTheSelection) {
    OptionDataList records = {textRecord("A"), textRecord("B")};
    for (auto& r : records) r->canOptionBecomeSelected = true;
    // With both flags off this record's event ends in 00, while the untouched first record gives
    // 11.
    records[1]->isSuccessfulOption = false;
    records[1]->callSequenceCompleteOnPress = false;
    show(records);
    sequence->Watch(records);

    tap(buttonCentre(0));
    EXPECT_EQ(sequence->events, Strings{"chose 0 Option 11"});
    EXPECT_EQ(button(0).selectionBorder->color, OptionButton::kSelectedColour);
    EXPECT_TRUE(button(0).selectionTick->activeSelf());

    // Choosing B has to repaint two buttons: its own becomes selected, and A loses both its border
    // colour and its tick.
    tap(buttonCentre(1));
    EXPECT_EQ(sequence->events, (Strings{"chose 0 Option 11", "chose 1 Option 00"}));
    EXPECT_EQ(button(1).selectionBorder->color, OptionButton::kSelectedColour);
    EXPECT_EQ(button(0).selectionBorder->color, OptionButton::kUnselectedColour) << "the panel deselects the others";
    EXPECT_FALSE(button(0).selectionTick->activeSelf());
}

TEST_F(OptionButtons, RecordsThatCannotBecomeSelectedKeepTheirLook) {
    show({textRecord("A")});
    // A colour set by hand, so that any repaint by ShowButtonSelected would be noticed. The record
    // was not allowed to become selected, so the call must change nothing.
    button(0).selectionBorder->color = glm::vec4(0.5f);
    button(0).ShowButtonSelected(true);
    EXPECT_EQ(button(0).selectionBorder->color, glm::vec4(0.5f));
    EXPECT_FALSE(button(0).selectionTick->activeSelf());
}

TEST_F(OptionButtons, WithAChoiceLimitOfOneTheSecondPressDoesNothing) {
    OptionDataList records = {textRecord("A"), textRecord("B")};
    records[1]->shouldOptionDeactivateObjects = true;
    // Gives the second option a visible action: if its refused press still ran the actions, the
    // anchor would be switched off.
    records[1]->objectsToDeactivate = {anchor};
    show(records);
    sequence->Watch(records);
    sequence->optionChooseCountLimit = 1;
    tap(buttonCentre(0));
    tap(buttonCentre(1));
    // The limit counts presses overall, so even the option that was accepted before is refused
    // now.
    tap(buttonCentre(0));
    EXPECT_EQ(sequence->events, Strings{"chose 0 Option 11"});
    EXPECT_TRUE(anchor->activeSelf()) << "a refused press runs no actions";
}

TEST_F(OptionButtons, WithoutRepeatsTheSameOptionTwiceInARowIsIgnored) {
    OptionDataList records = {textRecord("A"), textRecord("B")};
    show(records);
    sequence->Watch(records);
    sequence->canExecuteOptionsConsecutively = false;
    // Only the directly preceding choice matters. Of the taps 0, 0, 1, 0 the second is ignored,
    // while the last counts because 1 came in between.
    for (size_t i : {0u, 0u, 1u, 0u}) tap(buttonCentre(i));
    EXPECT_EQ(sequence->events, (Strings{"chose 0 Option 11", "chose 1 Option 11", "chose 0 Option 11"}));
}

TEST_F(OptionButtons, HideOnClickDisablesThePressedOptionOnly) {
    OptionDataList records = {textRecord("A"), textRecord("B")};
    records[0]->hideOptionOnClick = true;
    show(records);
    sequence->Watch(records);
    tap(buttonCentre(0));
    // The first tap made this button non-interactable, so the second adds no event, while the
    // other button still answers.
    tap(buttonCentre(0));
    tap(buttonCentre(1));
    EXPECT_EQ(sequence->events, (Strings{"chose 0 Option 11", "chose 1 Option 11"}));
    EXPECT_FALSE(button(0).Button()->interactable);
    EXPECT_TRUE(button(1).Button()->interactable);
}

TEST_F(OptionButtons, UnclickableRecordsAndDisabledButtonsIgnorePresses) {
    OptionDataList records = {textRecord("A"), textRecord("B")};
    records[0]->canOptionBeClicked = false;
    show(records);
    sequence->Watch(records);
    // The argument tells whether the cost is the reason, not whether to disable: false disables as
    // well.
    button(1).DisableOption(false);
    // OnPressOption is called directly, past the pointer and the UI button, so the refusal has to
    // come from the option's own checks.
    button(0).OnPressOption();
    button(1).OnPressOption();
    EXPECT_TRUE(sequence->events.empty());
}

TEST_F(OptionButtons, ApressCreatesTheRecordsObjectAndSwitchesObjects) {
    auto prop = engine::Template::fromText(R"({"name": "Cup"})", "cup.json");
    engine::SceneObject& table = world.createObject("Table");
    // Sits under the table before the press, so that clearing the parent has something to remove.
    engine::SceneObject& old = world.createObject("OldCup", &table.transform());
    engine::SceneObject& lamp = world.createObject("Lamp");
    lamp.setActive(false);
    OptionDataPtr r = textRecord("Cup");
    r->shouldOptionInstantiatePrefab = true;
    r->prefabToInstantiate = prop;
    r->instantiationParent = &table;
    r->clearParentBeforeParenting = true;
    r->setParentLocation = true;
    // This moves the table itself, while instantiationLocation is relative to it. With the table
    // at (4, 0, 2) and the cup at local (0, 1, 0), the cup ends up at (4, 1, 2) in the world.
    r->parentLocation = {4.0f, 0.0f, 2.0f};
    r->instantiationLocation = {0.0f, 1.0f, 0.0f};
    r->instantiationRotation = {0.0f, 90.0f, 0.0f};
    r->instantiationScale = {2.0f, 2.0f, 2.0f};
    r->shouldOptionActivateObjects = true;
    // The null entry checks that an empty slot in the list is passed over and the lamp still comes
    // on.
    r->objectsToActivate = {&lamp, nullptr};
    r->shouldOptionDeactivateObjects = true;
    r->objectsToDeactivate = {anchor};
    show({r});
    // The Ref turns false once its object is destroyed; the plain reference old must not be
    // touched after the tap.
    engine::Ref<engine::SceneObject> oldRef(&old);

    tap(buttonCentre(0));
    EXPECT_FALSE(oldRef) << "the parent was cleared first";
    // Exactly one child means that the old cup is gone and one new cup was made. It is an ASSERT
    // because the next line reads the first child.
    ASSERT_EQ(table.transform().childCount(), 1);
    engine::Transform& cup = *table.transform().children()[0];
    EXPECT_EQ(cup.sceneObject().name(), "Cup");
    EXPECT_EQ(table.transform().position(), glm::vec3(4.0f, 0.0f, 2.0f));
    EXPECT_EQ(cup.localPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(cup.localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(cup.localScale(), glm::vec3(2.0f));
    EXPECT_TRUE(lamp.activeSelf());
    EXPECT_FALSE(anchor->activeSelf());
}

TEST_F(OptionButtons, DisablingForWantOfFundsGreysTheCurrencyAndReddensTheCost) {
    show({textRecord("A")});
    OptionButton& b = button(0);
    // Passing true disables the button like false does, and also recolours the currency image and
    // the cost text.
    b.DisableOption(true);
    EXPECT_FALSE(b.Button()->interactable);
    EXPECT_EQ(child(b, "Currency").getComponent<engine::ui::UiImage>()->color, OptionButton::kUnaffordableCurrencyColour);
    EXPECT_EQ(b.optionCostText->color, OptionButton::kUnaffordableCostColour);
}

TEST_F(OptionButtons, ADraggedOptionRunsItsDragHooksAndTheIconFollowsThePointer) {
    OptionDataList records = {textRecord("A"), textRecord("B")};
    for (auto& r : records) r->canOptionBecomeSelected = true;
    records[0]->canOptionBeDragged = true;
    show(records);
    background->setEnabled(true);  // the panel's background is the UI under a drag
    // Selected in advance, so that starting a drag on the other option has a selection to take
    // over.
    button(1).ShowButtonSelected(true);
    Strings events;
    std::vector<bool> overUi;
    records[0]->OptionDragStartEvent.addListener([&](OptionButton* b, Mechanics::OptionDragHandler* h) {
        // The suffix is added only if the hook received the handler that sits on the dragged
        // button itself.
        events.push_back("start " + std::to_string(b->OptionIdx()) + (h == b->getComponent<Mechanics::OptionDragHandler>() ? " own" : ""));
    });
    records[0]->OptionDragEvent.addListener([&](Mechanics::OptionDragHandler*, bool over) { overUi.push_back(over); });
    records[0]->OptionDragEndEvent.addListener([&](Mechanics::OptionDragHandler*) { events.push_back("end"); });
    engine::SceneObject& icon = child(button(0), "Icon");
    auto* iconRect = icon.getComponent<engine::ui::UiRect>();

    // Held still over the panel, then onwards off the panel, and back over it at the end.
    const glm::vec2 from = buttonCentre(0);
    const glm::vec2 overPanel = from + glm::vec2(0.0f, 200.0f);
    input->setScript(engine::input::ScriptedInput().drag(from, overPanel, 0.0, 0.1, 4, 0, 0.2));
    // Twelve frames bring the pointer to its target while it is still held, so no end event is
    // expected yet; the thirty frames further down include the release.
    for (int i = 0; i < 12; ++i) frame();
    EXPECT_EQ(events, Strings{"start 0 own"});
    EXPECT_EQ(button(0).selectionBorder->color, OptionButton::kSelectedColour);
    EXPECT_EQ(button(1).selectionBorder->color, OptionButton::kUnselectedColour);
    ASSERT_FALSE(overUi.empty());
    EXPECT_TRUE(overUi.back());
    // The icon was moved during the last frame, so the layout is run again before its screen
    // rectangle is read.
    ui->layout();
    EXPECT_NEAR(iconRect->screenRect().center().x, overPanel.x, 0.5f);
    EXPECT_NEAR(iconRect->screenRect().center().y, overPanel.y, 0.5f);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(events, (Strings{"start 0 own", "end"}));
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_EQ(iconRect->anchoredPosition, glm::vec2(0.0f)) << "back in its resting place";

    // Off the panel: the icon hides while the pointer is over no UI.
    overUi.clear();
    // An offset of 200 stays over the panel; 700 goes past its edge, where the hooks report that
    // no UI is under the pointer.
    const glm::vec2 offPanel = from + glm::vec2(0.0f, 700.0f);
    input->setScript(engine::input::ScriptedInput().drag(from, offPanel, 0.0, 0.1, 4, 0, 0.2));
    for (int i = 0; i < 12; ++i) frame();
    ASSERT_FALSE(overUi.empty());
    EXPECT_FALSE(overUi.back());
    EXPECT_FALSE(icon.activeSelf());
    for (int i = 0; i < 30; ++i) frame();
    // Ending the drag shows the icon again even though the pointer was released away from the UI.
    EXPECT_TRUE(icon.activeSelf());
    // The list was not cleared, but the second drag added its own start entry, so an end in last
    // place belongs to that drag.
    EXPECT_EQ(events.back(), "end");
}

TEST_F(OptionButtons, AnOptionThatMayNotBeDraggedIgnoresDrags) {
    OptionDataList records = {textRecord("A")};
    show(records);
    int calls = 0;
    records[0]->OptionDragStartEvent.addListener([&](OptionButton*, Mechanics::OptionDragHandler*) { ++calls; });
    records[0]->OptionDragEndEvent.addListener([&](Mechanics::OptionDragHandler*) { ++calls; });
    engine::SceneObject& icon = child(button(0), "Icon");
    // The same long drag that hides the icon of a draggable option; here neither hook runs and the
    // icon keeps its resting place.
    play(engine::input::ScriptedInput().drag(buttonCentre(0), buttonCentre(0) + glm::vec2(0.0f, 700.0f), 0.0, 0.1, 4));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(icon.getComponent<engine::ui::UiRect>()->anchoredPosition, glm::vec2(0.0f));
}

TEST(OptionHoverTween, GrowsWithACubicEaseInAndAShrinkReplacesAGrow) {
    // This test does without the OptionsWorld fixture, so it registers the types and builds its
    // world itself.
    RegisterAllTypes(engine::TypeRegistry::instance());
    engine::World world;
    engine::SceneObject& o = world.createObject("Element");
    auto* rect = o.addComponent<engine::ui::UiRect>();
    auto* hover = o.addComponent<Mechanics::OptionHover>();
    EXPECT_EQ(hover->TweenName(), "TweenOption 1");
    auto& tweens = world.getOrAddSystem<engine::TweenSystem>();

    hover->IncreaseScale();
    world.tick(0.25f);
    // Half way through 0.5 s: 0.5^3 of the way from 1 to 1.3.
    EXPECT_NEAR(o.transform().localScale().x, 1.0f + 0.3f * 0.125f, 1e-4f);
    // The tween drives the transform and the UI rectangle together, so both must show the same
    // scale.
    EXPECT_NEAR(rect->scale.y, 1.0f + 0.3f * 0.125f, 1e-4f);
    world.tick(0.25f);
    EXPECT_NEAR(o.transform().localScale().z, 1.3f, 1e-4f);

    hover->DecreaseScale();
    // Stops the shrink half way through its half second, so the next grow begins from a scale
    // between 1 and 1.3.
    world.tick(0.25f);
    hover->IncreaseScale();  // back while shrinking: starts from where the shrink got to
    const float from = o.transform().localScale().x;
    EXPECT_NEAR(hover->currentScale.x, from, 1e-6f);
    EXPECT_EQ(tweens.manager().count(), 1u) << "the grow replaced the shrink";
    // The new grow takes its full 0.5 s again from that in-between scale, so two quarter-second
    // ticks bring it to 1.3.
    world.tick(0.25f);
    world.tick(0.25f);
    EXPECT_NEAR(o.transform().localScale().x, 1.3f, 1e-4f);
}

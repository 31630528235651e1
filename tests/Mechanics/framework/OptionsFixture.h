/*
 * Tests derive from OptionsWorld, whose SetUp builds the scene; show() then passes records to the
 * panel and moves the resulting buttons to known places, and tap() or play() drives scripted
 * touches through input and world ticks. Results are read back from the panel, from the scene
 * objects the fixture keeps, and from FakeSequence::events. Option presses reach that log only
 * after a test calls Watch on its records, while completion presses arrive through the sequence
 * attached by ShowOptions. SetUp must have run before show, frame or play, because they use the
 * pointers it fills in.
 */
#pragma once
// A headless UI world for the option types: a 1080 x 1920 screen, a canvas in pixels, an options
// panel of 800 x 800 at the screen centre with its completion button, option templates built from
// text, and a stand-in sequence that counts choices as a UI sequence does.

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "Mechanics/IOptionSequence.h"
#include "Mechanics/OptionButton.h"
#include "Mechanics/OptionData.h"
#include "Mechanics/OptionDragHandler.h"
#include "Mechanics/OptionsPanel.h"
#include "MechanicsFixture.h"

namespace mechanicstest {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Counts a choice on every press, with a limit and the no-repeat rule.
class FakeSequence : public engine::Component, public Mechanics::IOptionSequence {
public:
    // High enough that the limit plays no part unless a test lowers it.
    int32_t optionChooseCountLimit = 1000;
    int32_t optionChooseCount = 0;
    bool canExecuteOptionsConsecutively = true;
    // No list position equals -1, so the first choice is never refused as a repeat.
    int32_t previousOptionIdx = -1;
    // Entries read like "chose 2 Option 11" or "complete 11"; the two final digits are the success
    // and complete flags, in that order.
    std::vector<std::string> events;

    // Both conditions must hold. With a limit of 2, one choice made, repeats off and 0 chosen
    // last, index 0 is refused and index 1 accepted; after a second choice every index is refused.
    bool CanChooseOption(int32_t idx) const override {
        return optionChooseCount < optionChooseCountLimit && (canExecuteOptionsConsecutively || idx != previousOptionIdx);
    }
    void OnPressSequenceComplete(bool wasSuccess, bool complete) override {
        events.push_back(std::string("complete ") + (wasSuccess ? "1" : "0") + (complete ? "1" : "0"));
    }
    // The listeners capture this and are not removed here, so the sequence must outlive any press
    // on the records. Watching the same records twice would count each press twice. Empty entries
    // are passed over, as the panel does.
    void Watch(const Mechanics::OptionDataList& records) {
        for (const auto& r : records)
            if (r)
                r->OptionPressEvent.addListener([this](Mechanics::OptionButton* b, int32_t idx, bool success, bool complete) {
                    // These are the two values CanChooseOption reads, so a choice on an unwatched
                    // record affects neither the limit nor the repeat rule.
                    previousOptionIdx = idx;
                    ++optionChooseCount;
                    events.push_back("chose " + std::to_string(idx) + " " + (b ? b->sceneObject().name() : "?") + " " +
                                     (success ? "1" : "0") + (complete ? "1" : "0"));
                });
    }
};

// The OptionButton and OptionDragHandler fields refer to children by path from the root, hence
// "Currency/Cost" for the nested text; renaming a child means changing its path too. The child
// graphics turn raycastTarget off so that a touch lands on the root, which holds the button.
// rootName goes into the JSON unescaped, so it must not contain quotes or backslashes.
inline std::string OptionTemplateText(const char* rootName) {
    return std::string(R"({ "name": ")") + rootName + R"(",
      "components": [
        { "type": "UiRect", "sizeDelta": [200, 200] },
        { "type": "UiImage" },
        { "type": "UiButton" },
        { "type": "OptionButton", "optionImage": "Icon", "optionText": "Label", "selectionBorder": "Border",
          "selectionTick": "Tick", "currencyPanel": "Currency", "optionCostText": "Currency/Cost" },
        { "type": "OptionDragHandler", "dragTarget": "Icon" } ],
      "children": [
        { "name": "Icon", "components": [ { "type": "UiRect", "sizeDelta": [150, 150] }, { "type": "UiImage", "raycastTarget": false } ] },
        { "name": "Label", "components": [ { "type": "UiRect" }, { "type": "UiText", "raycastTarget": false } ] },
        { "name": "Border", "components": [ { "type": "UiRect" }, { "type": "UiImage", "raycastTarget": false } ] },
        { "name": "Tick", "active": false },
        { "name": "Currency", "components": [ { "type": "UiImage", "raycastTarget": false } ],
          "children": [ { "name": "Cost", "components": [ { "type": "UiText", "raycastTarget": false } ] } ] } ] })";
}

class OptionsWorld : public MechanicsWorld {
protected:
    void SetUp() override {
        MechanicsWorld::SetUp();
        input = &world.getOrAddSystem<engine::input::InputSystem>();
        // buttonCentre and the tests' tap points are computed from this size, so a change here
        // must be carried over to them.
        input->state().setScreenSize({1080, 1920});
        ui = &engine::ui::UiSystem::of(world);
        ui->setDebugGuiEnabled(false);
        normalTemplate = engine::Template::fromText(OptionTemplateText("Option"), "option.json");
        textTemplate = engine::Template::fromText(OptionTemplateText("TextOption"), "text_option.json");
        // A failed assertion returns from SetUp here, before a null template can be given to the
        // panel.
        ASSERT_TRUE(normalTemplate && textTemplate);

        canvas = &world.createObject("Canvas");
        canvas->addComponent<engine::ui::Canvas>();
        panelObject = &world.createObject("Panel", &canvas->transform());
        // The object stays inactive while it is put together, because an OptionsPanel that comes
        // up without its completion button logs an error, and tests compare the error log exactly.
        panelObject->setActive(false);
        // Centred on (540, 960), the panel covers x from 140 to 940 and y from 560 to 1360.
        panelObject->addComponent<engine::ui::UiRect>()->placeAt({0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 800.0f});
        background = panelObject->addComponent<engine::ui::UiImage>();
        // Starts disabled so that a test can tell whether a show turned it on.
        background->setEnabled(false);
        optionsParent = &world.createObject("Options", &panelObject->transform());
        optionsParent->addComponent<engine::ui::UiRect>()->stretch();
        // The panel receives only the tick, yet showing or hiding the completion button switches
        // this parent, so tests look at tickHolder for visibility.
        tickHolder = &world.createObject("TickHolder", &panelObject->transform());
        tick = &world.createObject("Tick", &tickHolder->transform());
        // Anchored to the middle of the panel's bottom edge and raised by 100, which puts its
        // centre at (540, 660) on screen.
        tick->addComponent<engine::ui::UiRect>()->placeAt({0.5f, 0.0f}, {0.0f, 100.0f}, {120.0f, 120.0f});
        tick->addComponent<engine::ui::UiImage>();
        tickButton = tick->addComponent<engine::ui::UiButton>();
        panel = panelObject->addComponent<Mechanics::OptionsPanel>();
        panel->normalOptionPrefab = normalTemplate;
        panel->textOptionPrefab = textTemplate;
        panel->optionsParent = optionsParent;
        panel->optionsPanelImage = background;
        panel->tickObject = tick;
        // Activated only now that the templates, parent, image and tick are all assigned.
        panelObject->setActive(true);
        sequence = world.createObject("Sequence").addComponent<FakeSequence>();
    }

    static Mechanics::OptionDataPtr textRecord(const std::string& text) {
        auto r = std::make_shared<Mechanics::OptionData>();
        r->optionHasText = true;
        r->optionText = text;
        return r;
    }
    /// Shows `records` and spreads the buttons 300 px apart along the panel's middle.
    void show(const Mechanics::OptionDataList& records, bool completeButton = false,
              Mechanics::UIOptionType type = Mechanics::UIOptionType::Normal) {
        // The false argument leaves the background image alone; tests that want it enabled call
        // ShowOptions directly.
        panel->ShowOptions(records, completeButton, sequence, false, type);
        const auto& buttons = panel->OptionButtons();
        // i counts built buttons, not records, so a skipped empty entry leaves no gap. Three
        // buttons land at x offsets -300, 0 and 300 from the panel's centre.
        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->getComponent<engine::ui::UiRect>()->anchoredPosition = {-300.0f + 300.0f * static_cast<float>(i), 0.0f};
        frame();
    }
    // Screen position matching the offsets set in show(): button 0 is at (240, 960) and button 2
    // at (840, 960). The buttons are 200 wide, so neighbours 300 apart do not overlap.
    glm::vec2 buttonCentre(size_t i) const { return {540.0f - 300.0f + 300.0f * static_cast<float>(i), 960.0f}; }

    // Input moves first so that the world tick sees the touches of the same frame.
    void frame() {
        input->advance(kFrame);
        world.tick(kFrame);
    }
    // The cap of 1000 frames, about 16.7 s of simulated time, keeps a script that never finishes
    // from hanging the test. The two frames after the loop let reactions to the last scripted
    // event run before the test checks anything.
    void play(engine::input::ScriptedInput script) {
        input->setScript(std::move(script));
        for (int i = 0; i < 1000 && !input->script().finished(); ++i) frame();
        frame();
        frame();
    }
    void tap(glm::vec2 at) { play(engine::input::ScriptedInput().tap(at, 0.0, 0, 0.05)); }

    engine::input::InputSystem* input = nullptr;
    engine::ui::UiSystem* ui = nullptr;
    std::shared_ptr<const engine::Template> normalTemplate, textTemplate;
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* panelObject = nullptr;
    engine::ui::UiImage* background = nullptr;
    engine::SceneObject* optionsParent = nullptr;
    engine::SceneObject* tickHolder = nullptr;
    engine::SceneObject* tick = nullptr;
    engine::ui::UiButton* tickButton = nullptr;
    Mechanics::OptionsPanel* panel = nullptr;
    FakeSequence* sequence = nullptr;
};

}  // namespace mechanicstest

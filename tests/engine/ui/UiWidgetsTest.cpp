/*
 * Checks the input field, the debug buttons, what widgets add to a render list, and widgets loaded
 * from JSON. Input goes through UiTestWorld frames, and the results are read from listeners,
 * component state or the list that UiSystem::contribute() fills. Widget offsets are counted from
 * the centre of the parent with y pointing up, whereas debug rectangles are measured from the top
 * left, so the tests convert between the two. Screen size and canvas scale decide the expected
 * pixel values.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/core/DebugGui.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTypes.h"

using namespace engine;
using namespace engine::ui;
using engine::input::Key;
using engine::input::ScriptedInput;
using uitest::UiTestWorld;

namespace {
// An input field wired to a text for its content and another for its placeholder, with listeners
// that log each change and each end of an edit. Both listeners keep `this`, so a scene must not be
// moved or copied. The members build on one another in declaration order.
struct FieldScene {
    // Before the world: tearing the world down ends a live edit, which the listeners record.
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    UiTestWorld t;
    SceneObject& root = t.canvas("Profile");
    SceneObject& box = t.widget(root, "Name", {0, 300}, {600, 100});
    UiImage* background = box.addComponent<UiImage>();
    UiInputField* field = box.addComponent<UiInputField>();
    SceneObject& shownObject = t.world.createObject("Text", &box.transform());
    UiText* shown = shownObject.addComponent<UiText>();
    SceneObject& hintObject = t.world.createObject("Placeholder", &box.transform());
    UiText* hint = hintObject.addComponent<UiText>();

    FieldScene() {
        hint->text = "Your name";
        field->textComponent = shown;
        field->placeholder = hint;
        field->onValueChanged.addListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.addListener([this](const std::string& s) { ends.push_back(s); });
    }
    void clickField() { t.play(ScriptedInput().tap(t.fromCentre({0, 300}), 0.0)); }
    // Runs two frames and leaves it there, where play() would go on until the script has finished.
    // Focus is not touched, so the key reaches whatever field is being edited.
    void pressKey(Key key) {
        t.input.setScript(ScriptedInput().keyPress(key, 0.0));
        t.frames(2);
    }
};
}  // namespace

TEST(UiInputField, ClickFocusesItAndTypedTextArrives) {
    FieldScene s;
    s.t.frame("ignored");  // typing without focus goes nowhere
    EXPECT_EQ(s.field->text, "");
    EXPECT_TRUE(s.hint->enabled());

    s.clickField();
    ASSERT_TRUE(s.field->isFocused());
    EXPECT_TRUE(s.t.input.textInputActive()) << "the system keyboard is asked for";
    // Text typed within one frame is reported as one change, so these two frames leave two
    // entries, each holding the whole text so far.
    s.t.frame("Ha");
    s.t.frame("t!");
    EXPECT_EQ(s.field->text, "Hat!");
    EXPECT_EQ(s.shown->text, "Hat!");
    EXPECT_FALSE(s.hint->enabled()) << "the placeholder hides while there is text";
    EXPECT_EQ(s.changes, (std::vector<std::string>{"Ha", "Hat!"}));

    s.pressKey(Key::Backspace);
    EXPECT_EQ(s.field->text, "Hat");
    // Return ends the edit and hands the final text to onEndEdit. It also gives up text input, so
    // the "more" typed below finds no field.
    s.pressKey(Key::Return);
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_FALSE(s.t.input.textInputActive());
    EXPECT_EQ(s.ends, (std::vector<std::string>{"Hat"}));
    s.t.frame("more");
    EXPECT_EQ(s.field->text, "Hat") << "no typing after the edit ended";
}

TEST(UiInputField, PressElsewhereEndsTheEditOnce) {
    FieldScene s;
    s.clickField();
    s.t.frame("abc");
    // The field covers x 240..840 and y 1210..1310, so (50, 50) is well outside it.
    s.t.play(ScriptedInput().tap({50, 50}, 0.0));  // empty screen corner
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(s.ends, (std::vector<std::string>{"abc"}));
    // The first click starts a second edit. If the second click ended and restarted it, `ends`
    // would already hold two entries.
    s.clickField();
    s.clickField();  // clicking the focused field again keeps the edit going
    EXPECT_TRUE(s.field->isFocused());
    EXPECT_EQ(s.ends.size(), 1u);
    // Deactivating the field's object ends the edit at once: no frame runs between this and the
    // checks.
    s.box.setActive(false);
    EXPECT_FALSE(s.t.ui.focusedInputField());
    EXPECT_EQ(s.ends.size(), 2u);
}

TEST(UiInputField, CharacterLimitCountsCharactersAndDropsControlCharacters) {
    struct Case {
        // Counted in characters, not bytes; 0 means no limit.
        int limit;
        std::vector<std::string> typed;
        std::string expected;
        // How often onValueChanged must fire. Input of which nothing is kept does not count: with
        // limit 5, "abc" and "def" give "abc" and "abcde", and the "g" after them changes nothing.
        int changes;
    };
    const Case cases[] = {
        {5, {"abcdefgh"}, "abcde", 1},
        {5, {"abc", "def", "g"}, "abcde", 2},
        {3, {"h\xC3\xA9llo"}, "h\xC3\xA9l", 1},          // é is one character of two bytes
        {0, {"a\nb\tc\r"}, "abc", 1},                     // single line
        {2, {"\xF0\x9F\x8E\xA9\xF0\x9F\x8E\xA9x"}, "\xF0\x9F\x8E\xA9\xF0\x9F\x8E\xA9", 1},  // 4-byte code points
        {4, {"\n"}, "", 0},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so that text, focus and logged changes start empty.
        FieldScene s;
        s.field->characterLimit = c.limit;
        s.clickField();
        for (const std::string& typed : c.typed) s.t.frame(typed);
        EXPECT_EQ(s.field->text, c.expected) << "limit " << c.limit;
        EXPECT_EQ(static_cast<int>(s.changes.size()), c.changes) << "limit " << c.limit;
    }
}

TEST(UiInputField, BackspaceRemovesAWholeCharacterAndSetTextHonoursTheLimit) {
    FieldScene s;
    // setText() and deleteBackward() work without focus. The two-byte character goes in a single
    // step. The changes are "n\xC3\xA9", "n" and "", which makes three.
    s.field->setText("n\xC3\xA9");
    s.field->deleteBackward();
    EXPECT_EQ(s.field->text, "n");
    s.field->deleteBackward();
    s.field->deleteBackward();  // nothing left: no change reported
    EXPECT_EQ(s.field->text, "");
    EXPECT_EQ(s.changes.size(), 3u);
    s.field->characterLimit = 4;
    // The limit cuts text set from code just as it cuts typed text, and the visible text follows
    // without a frame in between.
    s.field->setText("Brawler");
    EXPECT_EQ(s.field->text, "Braw");
    EXPECT_EQ(s.shown->text, "Braw");
}

namespace {
/// Draws one debug button like the save manager's and counts the frames it reports a click.
struct DebugButtons : Component {
    int clicks = 0;
    std::vector<uint64_t> clickFrames;
    glm::vec4 rect{290, 760, 500, 150};  // left, top, width, height; top-left origin
    void onDebugGui(DebugGui& gui) override {
        // One call both draws the button and tells whether it was clicked, so it has to run on
        // every pass for the button to stay visible and usable.
        if (gui.button(rect, "Save Game")) {
            ++clicks;
            clickFrames.push_back(world().time().frameCount);
        }
        gui.label({10, 10, 300, 40}, "debug");
    }
};
}  // namespace

TEST(UiDebugGui, ButtonClickIsReportedOnOneFrameOnly) {
    UiTestWorld t;
    // UiTestWorld switches the debug GUI off when it is built, so a test that needs it has to turn
    // it on.
    t.ui.setDebugGuiEnabled(true);
    auto* buttons = t.world.createObject("Debug").addComponent<DebugButtons>();
    // A widget under the debug button must not see the press.
    SceneObject& root = t.canvas("Hud");
    // Covers the whole screen, so any press that the debug button does not take lands here and is
    // recorded.
    SceneObject& under = t.widget(root, "Under", {0, 0}, {1080, 1920});
    under.addComponent<UiImage>();
    auto* underEvents = under.addComponent<uitest::PointerRecorder>();
    t.frame();  // the first pass draws the button

    // Centre of the button in bottom-left pixels: (290 + 250, 1920 - 760 - 75).
    const glm::vec2 centre{540, 1085};
    t.play(ScriptedInput().tap(centre, 0.0, 0, 0.1));
    EXPECT_EQ(buttons->clicks, 1);
    // A click that stayed set would be counted again on these idle frames.
    t.frames(5);
    EXPECT_EQ(buttons->clicks, 1);
    EXPECT_TRUE(underEvents->events.empty());

    // Pressed inside, released outside: no click. Pressed outside, released inside: no click.
    t.play(ScriptedInput().drag(centre, {540, 500}, 0.0, 0.1, 3));
    EXPECT_TRUE(underEvents->events.empty());
    // Here the press starts on the widget, so the release over the button does not count as a
    // click on it.
    t.play(ScriptedInput().drag({540, 500}, centre, 0.0, 0.1, 3));
    EXPECT_EQ(buttons->clicks, 1);
    EXPECT_EQ(t.ui.debugGui().screenSize(), glm::vec2(1080, 1920));

    EXPECT_EQ(underEvents->events.front(), "down") << "a press beginning beside the button is the widget's";
    underEvents->events.clear();
    // With the debug GUI off the button no longer covers anything, and the same tap reaches the
    // widget as a full click.
    t.ui.setDebugGuiEnabled(false);
    t.play(ScriptedInput().tap(centre, 0.0));
    EXPECT_EQ(buttons->clicks, 1) << "no pass while switched off";
    EXPECT_EQ(underEvents->events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST(UiDraw, WidgetsAddQuadsAndTextsInTreeAndCanvasOrder) {
    UiTestWorld t;
    // The overlay is created first but has the higher sort order, so creation order alone would
    // put its popup in the wrong place.
    SceneObject& overlay = t.canvas("Overlay", 1);
    SceneObject& hud = t.canvas("Hud", 0);
    SceneObject& bar = t.widget(hud, "Bar", {0, -800}, {800, 100});  // x 140..940, y 110..210
    UiImage* barImage = bar.addComponent<UiImage>();
    barImage->color = {0.2f, 0.8f, 0.2f, 1.0f};
    barImage->fillMethod = UiFillMethod::Radial;
    barImage->fillAmount = 0.3f;
    barImage->cornerRadius = 8.0f;
    SceneObject& label = t.world.createObject("Label", &bar.transform());
    label.addComponent<UiRect>()->stretch();
    UiText* text = label.addComponent<UiText>();
    text->text = "Level 3";
    text->fontSize = 40.0f;
    text->alignment = UiTextAlignment::TopLeft;
    text->bold = true;
    SceneObject& invisible = t.widget(hud, "Blocker", {0, 0}, {100, 100});
    // A fully transparent image must add no quad. The hidden one below is opaque but inactive and
    // must be left out as well.
    invisible.addComponent<UiImage>()->color.a = 0.0f;
    SceneObject& hidden = t.widget(hud, "Hidden", {0, 0}, {100, 100});
    hidden.addComponent<UiImage>();
    hidden.setActive(false);
    SceneObject& popup = t.widget(overlay, "Popup", {0, 0}, {500, 300});
    popup.addComponent<UiImage>()->color = {1, 0, 0, 1};

    // Drawn at 2 px per unit: a 2160 x 3840 screen.
    t.input.state().setScreenSize({2160, 3840});
    render::RenderList list;
    // No frame or layout() call comes before this, so the new screen size has to be taken into
    // account within the call.
    t.ui.contribute(list);
    ASSERT_EQ(list.uiQuads().size(), 2u) << "transparent and inactive images draw nothing";
    ASSERT_EQ(list.texts().size(), 1u);
    ASSERT_EQ(list.uiOrder().size(), 3u);
    // Quads and texts are kept in separate lists, and only uiOrder() tells how they interleave:
    // the bar, its label, then the popup.
    EXPECT_EQ(list.uiOrder()[0].kind, render::RenderList::UiCommand::Quad);
    EXPECT_EQ(list.uiOrder()[1].kind, render::RenderList::UiCommand::Text) << "children draw over their parent";

    const render::UiQuad& q = list.uiQuads()[0];
    EXPECT_EQ(q.position, glm::vec2(280, 220));
    EXPECT_EQ(q.size, glm::vec2(1600, 200));
    EXPECT_EQ(q.fill, render::FillMode::Radial);
    EXPECT_FLOAT_EQ(q.fillAmount, 0.3f);
    EXPECT_FLOAT_EQ(q.cornerRadius, 16.0f);
    EXPECT_EQ(q.color, barImage->color);

    const render::TextRun& run = list.texts()[0];
    EXPECT_EQ(list.text(run), "Level 3");
    // The label is stretched over the bar, so its top edge is the bar's: 220 + 200 = 420.
    EXPECT_EQ(run.position, glm::vec2(280, 420)) << "top-left corner of the bar";
    EXPECT_FLOAT_EQ(run.pixelSize, 80.0f);
    EXPECT_EQ(run.align, render::TextAlign::Left);
    EXPECT_EQ(run.anchor, render::TextAnchor::Top);
    EXPECT_TRUE(run.bold);

    const render::UiQuad& top = list.uiQuads()[1];
    // In canvas units the popup's lower left corner is (540 - 250, 960 - 150) = (290, 810),
    // doubled here.
    EXPECT_EQ(top.position, glm::vec2(580, 1620)) << "the higher canvas draws last";
    EXPECT_EQ(top.size, glm::vec2(1000, 600));
}

TEST(UiDraw, DebugButtonsDrawOverEveryCanvas) {
    UiTestWorld t;
    t.ui.setDebugGuiEnabled(true);
    t.world.createObject("Debug").addComponent<DebugButtons>();
    SceneObject& root = t.canvas("Top", 100);
    t.widget(root, "Panel", {0, 0}, {100, 100}).addComponent<UiImage>();
    // The debug buttons are gathered during a frame, so one has to run before the list is filled.
    t.frame();
    render::RenderList list;
    t.ui.contribute(list);
    // One quad is the panel and one the button. The debug label adds a text but no quad, and the
    // button's caption is the other text.
    ASSERT_EQ(list.uiQuads().size(), 2u);
    ASSERT_EQ(list.texts().size(), 2u);
    const render::UiQuad& button = list.uiQuads()[1];
    // The debug rectangle starts 760 px below the top and is 150 px high, so its lower edge is at
    // 1010 from the bottom.
    EXPECT_EQ(button.position, glm::vec2(290, 1920 - 760 - 150));
    EXPECT_EQ(button.size, glm::vec2(500, 150));
    EXPECT_EQ(list.text(list.texts()[0]), "Save Game");
    EXPECT_EQ(list.text(list.texts()[1]), "debug");
}

TEST(UiTypes, WidgetsLoadFromDataWithEnumsByName) {
    // The JSON names components by type, so the types have to be registered before the template is
    // parsed.
    registerUiTypes(TypeRegistry::instance());
    UiTestWorld t;
    LogCapture log;
    auto tmpl = Template::fromText(R"({
        "name": "Menu",
        "components": [ { "type": "Canvas", "sortOrder": 4, "scaleMode": "ConstantPixelSize", "scaleFactor": 1.5 } ],
        "children": [
          { "name": "Start",
            "components": [
              { "type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                "anchoredPosition": [-10, 10], "sizeDelta": [200, 80] },
              { "type": "UiImage", "color": "#FF8000", "fillMethod": "Vertical", "fillAmount": 0.5 },
              { "type": "UiButton", "onClick": [ { "target": "../Banner", "method": "SetActive", "argument": false } ] } ] },
          { "name": "Banner",
            "components": [ { "type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                              "sizeDelta": [0, 100] },
                            { "type": "UiText", "text": "Tap", "alignment": "BottomRight", "fontSize": 20 } ] },
          { "name": "Volume",
            "components": [ { "type": "UiSlider", "maxValue": 10, "wholeNumbers": true, "value": 12,
                              "direction": "TopToBottom" } ] }
        ] })",
                                   "menu.json");
    ASSERT_TRUE(tmpl);
    SceneObject* menu = t.world.instantiate(*tmpl);
    ASSERT_TRUE(menu);
    // The message after << is evaluated only if the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << log.texts(LogLevel::Error).front();
    Canvas* canvas = menu->getComponent<Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->sortOrder, 4);
    EXPECT_EQ(canvas->scaleMode, CanvasScaleMode::ConstantPixelSize);
    SceneObject& start = menu->transform().find("Start")->sceneObject();
    EXPECT_EQ(start.getComponent<UiImage>()->fillMethod, UiFillMethod::Vertical);
    SceneObject& banner = menu->transform().find("Banner")->sceneObject();
    EXPECT_EQ(banner.getComponent<UiText>()->alignment, UiTextAlignment::BottomRight);
    UiSlider* slider = menu->transform().find("Volume")->sceneObject().getComponent<UiSlider>();
    EXPECT_EQ(slider->direction, UiSliderDirection::TopToBottom);
    EXPECT_FLOAT_EQ(slider->value, 10.0f) << "clamped when enabled";

    // Bottom-right corner at 1.5 px per unit; the click runs the bound call.
    t.ui.layout();
    // Anchor and pivot are both the bottom right corner. The offset of 10 units becomes 15 px and
    // the size 200 x 80 becomes 300 x 120 px, giving x 765..1065 and y 15..135. The tap at (1000,
    // 50) falls inside.
    const PixelRect r = start.getComponent<UiRect>()->screenRect();
    EXPECT_EQ(r.min, glm::vec2(1080 - 15 - 300, 15));
    EXPECT_EQ(r.max, glm::vec2(1080 - 15, 15 + 120));
    t.play(ScriptedInput().tap({1000, 50}, 0.0));
    // The button's "../Banner" leads from Start up to Menu and down to Banner, where SetActive is
    // called with false.
    EXPECT_FALSE(banner.activeSelf());

    // Leaves only the errors of the broken template to be counted below.
    log.clear();
    auto broken = Template::fromText(R"({ "name": "Bad", "components": [ { "type": "UiImage", "fillMethod": "Spiral" } ] })",
                                     "bad.json");
    // One unknown enum name refuses the whole template, and the single error line quotes that
    // name.
    EXPECT_FALSE(broken);
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.texts(LogLevel::Error)[0].find("Spiral"), std::string::npos) << log.texts(LogLevel::Error)[0];
}

TEST(UiDraw, RenderSystemDrawsTheUiAsAContributor) {
    UiTestWorld t;
    auto& rendering = t.world.getOrAddSystem<render::RenderSystem>(glm::ivec2(1080, 1920));
    rendering.addContributor(t.ui);
    SceneObject& root = t.canvas("Hud");
    t.widget(root, "Panel", {0, 0}, {100, 100}).addComponent<UiImage>();
    // The UI is not asked for its quads directly here: the frame's tick makes the render system
    // collect them from its contributors.
    t.frame();
    ASSERT_EQ(rendering.lastFrameList().uiQuads().size(), 1u);
    // The panel is 100 px wide and high around (540, 960), so its lower left corner is at (490,
    // 910).
    EXPECT_EQ(rendering.lastFrameList().uiQuads()[0].position, glm::vec2(490, 910));
    EXPECT_EQ(rendering.lastFrameStats().uiQuads, 1u);
    // Ends the registration while both systems are still alive.
    rendering.removeContributor(t.ui);
}

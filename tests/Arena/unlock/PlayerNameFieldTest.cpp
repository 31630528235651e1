// The player name field as shipped (templates/ui/name_field.json): every edit reports the whole
// new text, and the player's name is kept in the save file across restarts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Arena/PlayerNameField.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "tests/common/UiLevelFixture.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

constexpr const char* kField = "UI/Menu/NameField";

class PlayerNameFieldTest : public gametest::UiLevelFixture {
protected:
    void SetUp() override {
        SetUpLevel(HAT_TEST_DATA_DIR "/content");
        startLevel();
    }
    // The component is looked up afresh at each call, so the result stays right after
    // `newWorld()`. It is dereferenced without a check: the level must be started first.
    PlayerNameField& field() { return *component<PlayerNameField>(kField); }
    // One character goes in per frame, in a fixed order: advance the input system, hand it the
    // character, then tick the world. This makes each letter a separate edit.
    void type(const std::string& text) {
        for (char ch : text) {
            world->getOrAddSystem<engine::input::InputSystem>().advance(kFrame);
            world->getOrAddSystem<engine::input::InputSystem>().typeText(std::string(1, ch));
            world->tick(kFrame);
        }
    }
    std::string savedName() {
        const SaveData file = savedData();  // the entry points into it
        const SaveValue* v = file.getEntry("playerName");
        const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
        return s ? *s : std::string("<none>");
    }
};

TEST_F(PlayerNameFieldTest, EveryEditReportsTheWholeNewText) {
    std::vector<std::string> reported;
    field().onType.addListener([&](const std::string& text) { reported.push_back(text); });
    tapOn(kField);
    ASSERT_TRUE(component<engine::ui::UiInputField>(kField)->isFocused());
    // Clearing the field counts as an edit and gives the leading "" in the reports. The listener
    // is already attached by now, or that first entry would be lost.
    component<engine::ui::UiInputField>(kField)->setText("");
    type("Ann");
    EXPECT_EQ(reported, (std::vector<std::string>{"", "A", "An", "Ann"}));
    EXPECT_EQ(field().GetField(), "Ann");
    EXPECT_EQ(component<engine::ui::UiText>("UI/Menu/NameField/Text")->text, "Ann");
}

TEST_F(PlayerNameFieldTest, TheNameStartsAsPlayerAndAnEditSurvivesARestart) {
    EXPECT_EQ(field().GetField(), "Player");
    tapOn(kField);
    // "Player" loses its last letter and becomes "Playe"; the typed "z" makes it "Playez".
    component<engine::ui::UiInputField>(kField)->deleteBackward();
    type("z");
    EXPECT_EQ(savedName(), "Playez");

    newWorld();
    startLevel();
    EXPECT_EQ(field().GetField(), "Playez");
}

TEST(PlayerNameFieldAlone, WithoutATextInputItSaysSoAndReadsEmpty) {
    engine::World world;
    // The capture has to exist before the component is added, because the first error is logged
    // during `addComponent`.
    LogCapture log;
    auto* field = world.createObject("Name").addComponent<PlayerNameField>();
    EXPECT_TRUE(log.contains(LogLevel::Error, "PlayerNameField on Name has no text input to listen to."));
    EXPECT_EQ(field->GetField(), "");
    field->SetField("Ann");
    EXPECT_TRUE(log.contains(LogLevel::Error, "No text input to write in SetField of PlayerNameField on Name."));
}

}  // namespace

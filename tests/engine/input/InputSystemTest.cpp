/*
 * Exercises InputSystem inside a world and on its own. A frame has a fixed order: advance(dt)
 * starts it and applies the script, events and typed text may then add to it, and World::tick(dt)
 * lets the components read it. The cases cover that order, the warning when a tick comes without
 * its advance(), and the lifetime and size limit of typed text.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

#include <SDL_events.h>

#include <cstring>

using namespace engine;
using namespace engine::input;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

/// Reads the pointer in onFrame, as game components do.
struct PointerReader : Component {
    InputSystem* input = nullptr;
    std::vector<std::string> seen;
    void onFrame() override {
        const InputState& s = input->state();
        // Pressed is tested first because the button also reads as held in the frame of its press.
        if (s.mouseButtonPressedThisFrame()) seen.push_back("pressed");
        else if (s.mouseButtonReleasedThisFrame()) seen.push_back("released");
        else if (s.mouseButtonHeld()) seen.push_back("held");
        else seen.push_back("-");
    }
};
}  // namespace

TEST(InputSystem, ComponentsSeeTheScriptedFrameThatAdvanceStarted) {
    World world;
    InputSystem& input = world.getOrAddSystem<InputSystem>();
    EXPECT_EQ(&input, world.system<InputSystem>());
    input.state().setScreenSize({1080, 1920});
    auto* reader = world.createObject("Reader").addComponent<PointerReader>();
    reader->input = &input;
    // Press at 1/60 s, held three frames, a tap at 5/60 s.
    input.setScript(ScriptedInput().hold({100, 200}, kFrame, 3 * kFrame).tap({300, 400}, 5 * kFrame));
    // Frame i plays script time i / 60 s: the hold begins in frame 1 and ends in frame 4, the tap
    // begins in frame 5 and ends in frame 6.
    for (int i = 0; i < 8; ++i) {
        input.advance(kFrame);
        world.tick(kFrame);
    }
    EXPECT_EQ(reader->seen, (std::vector<std::string>{"-", "pressed", "held", "held", "released", "pressed",
                                                      "released", "-"}));
    EXPECT_EQ(input.state().mousePosition(), glm::vec2(300, 400));
    EXPECT_EQ(input.framesAdvanced(), 8u);
}

TEST(InputSystem, TypedTextLastsOneFrameAndSdlTextEventsAddToIt) {
    InputSystem input;
    input.advance(kFrame);
    input.typeText("ab");
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Three bytes and the terminator, well within the fixed array of an SDL text event.
    std::strcpy(text.text.text, "\xC3\xA9!");
    EXPECT_TRUE(input.handleEvent(text));
    EXPECT_EQ(input.typedText(), "ab\xC3\xA9!");
    input.advance(kFrame);
    EXPECT_EQ(input.typedText(), "");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input.handleEvent(quit)) << "not input: the application handles it";
}

TEST(InputSystem, FlagsTextInputWithoutAWindow) {
    InputSystem input;
    EXPECT_FALSE(input.textInputActive());
    input.startTextInput();
    EXPECT_TRUE(input.textInputActive());
    input.stopTextInput();
    EXPECT_FALSE(input.textInputActive());
}

TEST(InputSystem, RefusesAFloodOfTypedTextWithAWarning) {
    InputSystem input;
    input.advance(kFrame);
    LogCapture log;
    const std::string chunk(1000, 'x');
    input.typeText(chunk);
    // 1000 + 1000 exceeds 1024. The second chunk is dropped whole, not cut to the 24 bytes that
    // would still fit, so no character can be split.
    input.typeText(chunk);
    EXPECT_EQ(input.typedText().size(), 1000u);
    EXPECT_EQ(log.count(LogLevel::Warning, "InputSystem: more than 1024 bytes typed in one frame; the rest is dropped"), 1);
}

TEST(InputSystem, TickWithoutAdvanceWarnsOnceAfterInputHasStarted) {
    World world;
    InputSystem& input = world.getOrAddSystem<InputSystem>();
    LogCapture log;
    world.tick(kFrame);  // never advanced: a world without input, no warning
    EXPECT_TRUE(log.lines().empty());
    input.advance(kFrame);
    // This tick uses up the advance() above. The two after it have none, but only one warning is
    // expected.
    world.tick(kFrame);
    world.tick(kFrame);
    world.tick(kFrame);
    EXPECT_EQ(log.count(LogLevel::Warning,
                        "InputSystem: World::tick ran without advance(); call advance(dt) before every tick"),
              1);
}

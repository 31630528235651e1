#pragma once
// The story demo scene as a player meets it: the game runs as the executable runs it
// (GameSession, headless at a fixed frame time and seed) from the demo scene, found by its path
// in the build list, and a scripted finger taps and drags across the screen. Nothing here calls
// into a component to make the level move; the test only watches.

#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "GameFramework/UI/GameCanvas.h"

class GameSession;
namespace engine {
class SceneObject;
class World;
namespace input {
class ScriptedInput;
}
}  // namespace engine

namespace storydemotest {

inline constexpr float kFrame = 1.0f / 60.0f;  // seconds, the headless runner's frame
inline constexpr const char* kScenePath = "scenes/story_demo.json";

/// The build index of `scenePath` in the content's build list, or -1.
int BuildIndexOf(const std::string& scenePath);

class StoryDemoDriver : public ::testing::Test {
protected:
    StoryDemoDriver();
    ~StoryDemoDriver() override;  // where GameSession is complete
    void SetUp() override;
    void TearDown() override;

    /// The demo scene, from its menu.
    void startDemo();
    void frames(int n);
    void runFor(float seconds);

    engine::World& world();
    engine::SceneObject* find(const char* path);
    bool shown(GameFramework::UI::GameCanvas canvas);

    /// Taps the middle of the screen and plays the tap out.
    void tapScreen();
    /// Taps the centre of a UI object and plays the tap out.
    void tapOn(engine::SceneObject& uiObject);
    /// A one-finger drag across the screen's middle from `fromX` to `toX` (fractions of its
    /// width) over `seconds`, the finger held `hold` seconds at the end, then lifted and played out.
    void dragAcross(float fromX, float toX, float seconds = 0.4f, float hold = 0.1f);

private:
    engine::input::ScriptedInput& script();
    void playScript();

    std::filesystem::path dataDir;
    std::unique_ptr<GameSession> session;
};

}  // namespace storydemotest

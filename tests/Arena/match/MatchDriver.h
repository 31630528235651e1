#pragma once
// Whole matches of the shipped game, played the way a player plays them: the game runs as the
// executable runs it (GameSession, headless at a fixed frame time and a fixed seed, from the
// first scene), and a scripted player reads the fighters' positions each step and answers with
// touches through the scripted input: stick drags towards a goal, taps to swing. Nothing here
// calls into a component to make the game move.
//
// Each test gets its own data directory (save file and analytics events) and hands the game's
// process-wide state back clean.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/platform/Analytics.h"
#include "GameFramework/UI/GameCanvas.h"

class GameSession;
namespace engine {
class SceneObject;
class World;
namespace input {
class InputSystem;
class ScriptedInput;
}  // namespace input
namespace render {
class Window;
}
}  // namespace engine
namespace GameFramework::EC {
class Entity;
}

namespace matchtest {

inline constexpr float kFrame = 1.0f / 60.0f;  // seconds, the headless runner's frame

class MatchDriver : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A save file that says `levelsPlayed` levels were played, then the game from its first
    /// scene (which opens the saved arena). `window` null: headless.
    void startGame(int levelsPlayed, engine::render::Window* window = nullptr);
    /// The game from the build-list scene named `sceneName` (its file name without folder and
    /// extension), on a fresh save file. `window` null: headless.
    void startScene(const char* sceneName, engine::render::Window* window = nullptr);

    void frame();
    void frames(int n);
    void runFor(float seconds);

    engine::World& world();
    engine::input::ScriptedInput& script();
    int activeScene();
    bool shown(GameFramework::UI::GameCanvas canvas);
    engine::SceneObject* find(const char* name);
    engine::SceneObject* player();

    /// Pixels (bottom-left origin) of the centre of the named UI object.
    glm::vec2 screenPointOf(const char* name);
    /// Taps the named UI object and plays the tap out.
    void tapOn(const char* name);
    /// Taps empty ground (no UI there) and plays the tap out: one swing.
    void tapGround();
    /// One stick stroke of `seconds` steering towards `target` (world), then the lift.
    void steerTowards(const glm::vec3& target, float seconds);
    /// Steers towards the object until the player's centre is within `within` metres of it (or
    /// the object is gone); false after `timeout` seconds.
    bool walkTo(engine::SceneObject* target, float within, float timeout);
    /// The nearest lying hat pickup, or null.
    engine::SceneObject* nearestPickup();
    bool playerWearsAHat();
    float distanceTo(const engine::SceneObject& other);

    std::vector<engine::platform::AnalyticsEvent> analyticsEvents();
    /// The Int32 under `key` in the save file on disk; -1 when missing.
    int savedInt(const std::string& key);

    std::filesystem::path dataDir;
    std::string recordTo;  ///< when set, startGame's run is recorded to this replay file
    std::unique_ptr<GameSession> session;
};

/// The build index of the scene named `sceneName` (file name without folder and extension) in
/// the content's build list, as the game reads it; -1 when it is not there.
int buildIndexOf(const char* sceneName);

/// The ground distance between two points, metres.
float flatDistance(glm::vec3 a, glm::vec3 b);

}  // namespace matchtest

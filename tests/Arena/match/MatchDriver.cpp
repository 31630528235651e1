/*
 * Drives the real game session for the match tests. SetUp gives each test its own data directory,
 * then startGame or startScene builds the session that the other calls work through. Taps and
 * strokes are queued on the scripted input and then played out by stepping frames, so game time
 * passes only inside those calls. walkTo repeats short strokes and reads the positions again
 * before each one. The save file and the analytics events are read back from disk.
 */
#include "MatchDriver.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include <glm/geometric.hpp>

#include "Arena/PropPickup.h"
#include "Arena/SessionAnalytics.h"
#include "GameFramework/CameraManager.h"
#include "GameFramework/Checkpoint.h"
#include "GameFramework/EC/Fighting/FightingRoster.h"
#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Core/GameState.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveData.h"
#include "GameFramework/SaveFileFormat.h"
#include "GameFramework/SaveFileStore.h"
#include "GameFramework/UI/UIManager.h"
#include "GameSession.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/platform/WholeFile.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace fs = std::filesystem;

namespace matchtest {

namespace {

// Where the scripted thumb rests: the lower left, away from every button.
constexpr glm::vec2 kStickBase{150.0f, 260.0f};
constexpr float kStickPull = 80.0f;  // pixels, well past the stick's radius
// Empty ground in the upper middle of the screen, below the HUD's texts.
constexpr glm::vec2 kGround{300.0f, 430.0f};

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

void resetGameStatics() {
    GameFramework::Checkpoint::ClearActivatedCheckpoint();
    SessionAnalytics::Close();
}

}  // namespace

// Height is dropped before measuring: from the origin to (3, 5, 4) is 5.
float flatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(flat(a - b)); }

void MatchDriver::SetUp() {
    setenv("HAT_AUDIO_OUTPUT", "silent", 1);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id together keep test processes running side by side out of
    // each other's files; remove_all then clears what an earlier run with the same id left behind.
    dataDir = fs::temp_directory_path() /
              ("hat_match_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    engine::platform::PersistentDataDirectory::setOverride(dataDir);
    resetGameStatics();
    // The template cache belongs to the process, not to a session, so it is emptied on both sides
    // of a test.
    engine::Template::clearCache();
}

void MatchDriver::TearDown() {
    // The session goes first, while the directory override and the files are still in place for
    // anything its destruction does.
    session.reset();
    engine::Template::clearCache();
    resetGameStatics();
    engine::platform::PersistentDataDirectory::clearOverride();
    fs::remove_all(dataDir);
}

void MatchDriver::startGame(int levelsPlayed, engine::render::Window* window) {
    // With 0 no save is written, and the game starts as on a fresh install.
    if (levelsPlayed > 0) {
        SaveData save;
        // The entry must be an int32_t, the only type savedInt accepts when it reads the key back.
        save.setEntry("levelsPlayed", int32_t{levelsPlayed});
        const std::vector<uint8_t> bytes = writeSaveFile(save);
        ASSERT_TRUE(engine::platform::writeAllBytes(dataDir / "save.dat", bytes));
    }
    RunOptions options;
    options.contentDir = HAT_CONTENT_DIR;
    options.seed = 7;
    options.scene = 0;
    // Read once here, so a test has to set recordTo before it starts the game.
    options.record = recordTo;
    session = std::make_unique<GameSession>(options, window);
    ASSERT_TRUE(session->start());
    frames(6);  // the first scene hands over to the saved arena
}

void MatchDriver::startScene(const char* sceneName, engine::render::Window* window) {
    RunOptions options;
    options.contentDir = HAT_CONTENT_DIR;
    options.seed = 7;
    options.record = recordTo;
    options.scene = buildIndexOf(sceneName);
    ASSERT_GE(options.scene, 0) << sceneName << " is not in the build list";
    session = std::make_unique<GameSession>(options, window);
    ASSERT_TRUE(session->start());
    frames(2);
}

int buildIndexOf(const char* sceneName) {
    // The build list as the game reads it, so a scene is found by its place in the list.
    engine::setContentRoot(HAT_CONTENT_DIR);
    // A throwaway world that only reads the list; it is gone before startScene creates its
    // session.
    engine::World lookup;
    if (!lookup.scenes().loadBuildList()) return -1;
    return lookup.scenes().buildIndexOf(sceneName);
}

// Needs a session, so startGame or startScene must have succeeded first.
void MatchDriver::frame() { session->frame(kFrame); }
void MatchDriver::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}
// Rounds up to whole frames, so at least the asked time passes: 0.51 s is 30.6 frames and runs 31.
void MatchDriver::runFor(float seconds) { frames(static_cast<int>(std::ceil(seconds / kFrame))); }

engine::World& MatchDriver::world() { return session->world(); }
engine::input::ScriptedInput& MatchDriver::script() {
    return world().getOrAddSystem<engine::input::InputSystem>().script();
}
int MatchDriver::activeScene() { return world().scenes().activeSceneBuildIndex(); }

// False also when there is no level, no UI manager or no such canvas yet.
bool MatchDriver::shown(GameFramework::UI::GameCanvas canvas) {
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    GameFramework::UI::UIManager* ui = level ? level->UI() : nullptr;
    engine::SceneObject* c = ui ? ui->CanvasObject(canvas) : nullptr;
    return c && c->activeInHierarchy();
}

engine::SceneObject* MatchDriver::find(const char* name) { return world().findByName(name); }
engine::SceneObject* MatchDriver::player() { return world().findWithTag("Player"); }

glm::vec2 MatchDriver::screenPointOf(const char* name) {
    engine::SceneObject* target = find(name);
    EXPECT_NE(target, nullptr) << name;
    if (!target) return glm::vec2(0.0f);
    // Lays the UI out first, so the rectangle is current even if something moved or opened since
    // the last frame. The named object must carry a UiRect.
    engine::ui::UiSystem::of(world()).layout();
    return target->getComponent<engine::ui::UiRect>()->screenRect().center();
}

void MatchDriver::tapOn(const char* name) {
    script().tap(screenPointOf(name), script().time(), 0, 0.05);
    // tap only queues the touch; these frames play it. The cap of 600 frames, 10 s of game time,
    // keeps a script that does not finish from hanging the test.
    for (int i = 0; i < 600 && !script().finished(); ++i) frame();
    frames(2);
}

void MatchDriver::tapGround() {
    script().tap(kGround, script().time());  // down and up at once: the swing starts a frame later
    for (int i = 0; i < 600 && !script().finished(); ++i) frame();
    frames(2);
}

// Turns a world direction into a stick direction as the camera sees it. With camera right (1, 0,
// 0) and forward (0, 0, 1), a goal offset of (3, 0, 4) gives (0.6, 0.8), so the thumb goes from
// (150, 260) to (198, 324).
void MatchDriver::steerTowards(const glm::vec3& target, float seconds) {
    engine::SceneObject* camera = world().findWithTag("MainCamera");
    engine::SceneObject* me = player();
    if (!camera || !me) return;
    const glm::vec3 to = flat(target - me->transform().position());
    // Already there: normalizing a zero vector would give NaN. No frame is played in this case.
    if (glm::length(to) < 1e-4f) return;
    const glm::vec3 right = glm::normalize(flat(camera->transform().right()));
    const glm::vec3 up = glm::normalize(flat(camera->transform().forward()));
    const glm::vec2 onScreen = glm::normalize(glm::vec2(glm::dot(to, right), glm::dot(to, up)));
    script().drag(kStickBase, kStickBase + kStickPull * onScreen, script().time(), kFrame, 1, 0, seconds);
    for (int i = 0; i < 600 && !script().finished(); ++i) frame();
    frame();
}

// Also true when the goal or the player has gone or the goal is inactive, since a hat may vanish
// on pickup; callers that need the result check it themselves. Each stroke counts as 0.2 s however
// short it is, so a timeout of 10 allows about 50 strokes.
bool MatchDriver::walkTo(engine::SceneObject* target, float within, float timeout) {
    const engine::Ref<engine::SceneObject> goal(target);
    for (float t = 0.0f; t < timeout; t += 0.2f) {
        engine::SceneObject* g = goal.get();
        engine::SceneObject* me = player();
        if (!g || !me || !g->activeInHierarchy()) return true;
        if (distanceTo(*g) <= within) return true;
        // Short strokes near the goal so the player does not overshoot it.
        const float seconds = std::min(0.2f, std::max(kFrame, (distanceTo(*g) - within) / 2.5f));
        // With within at 0.2, a goal 0.45 m away gets a 0.1 s stroke; from 0.7 m on the 0.2 s cap
        // applies.
        steerTowards(g->transform().position(), seconds);
    }
    return false;
}

engine::SceneObject* MatchDriver::nearestPickup() {
    engine::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (PropPickup* pickup : world().findObjectsOfType<PropPickup>()) {
        // Skips pickups already taken and those that hold no prop.
        if (pickup->picked || !pickup->GetProp()) continue;
        engine::SceneObject& o = pickup->sceneObject();
        const float d = distanceTo(o);
        if (d < bestDistance) {
            bestDistance = d;
            best = &o;
        }
    }
    return best;
}

bool MatchDriver::playerWearsAHat() {
    engine::SceneObject* me = player();
    auto* props = me ? me->getComponent<GameFramework::EC::PropComponent>() : nullptr;
    return props && props->GetProp();
}

// Without a player the distance is the largest float, so no goal counts as reached and
// nearestPickup returns null.
float MatchDriver::distanceTo(const engine::SceneObject& other) {
    engine::SceneObject* me = player();
    return me ? flatDistance(me->transform().position(), other.transform().position())
              : std::numeric_limits<float>::max();
}

std::vector<engine::platform::AnalyticsEvent> MatchDriver::analyticsEvents() {
    // Pending events must reach the file before it is read.
    SessionAnalytics::Flush();
    return engine::platform::readAnalyticsEvents(dataDir / engine::platform::kAnalyticsFileName);
}

// A failed load or a value of another type gives -1 as well.
int MatchDriver::savedInt(const std::string& key) {
    const SaveLoadResult loaded = loadSaveFile(dataDir / "save.dat");
    if (!loaded.fileExisted || !loaded.ok) return -1;
    const SaveValue* value = loaded.data.getEntry(key);
    const int32_t* i = value ? std::get_if<int32_t>(value) : nullptr;
    return i ? *i : -1;
}

}  // namespace matchtest

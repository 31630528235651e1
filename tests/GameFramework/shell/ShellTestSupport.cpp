/*
 * Builds and clears away the world that the shell tests run in. SetUp redirects saves and content
 * to test locations, creates a world with silent audio and input, and loads the build list; the
 * tests then load scenes and step frames through the helpers here. The type registry and the start
 * log are shared by the whole process, so types are registered once while the log is emptied
 * around each test.
 */
#include "ShellTestSupport.h"

#include <unistd.h>

#include <variant>

#include "EngineTypes.h"
#include "GameFramework/CameraManager.h"
#include "GameFramework/Checkpoint.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Core/GameState.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveFileStore.h"
#include "GameTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/ui/UiSystem.h"

namespace fs = std::filesystem;

namespace shelltest {

std::vector<std::string>& startLog() {
    static std::vector<std::string> log;
    return log;
}

void registerTestTypes() {
    static bool done = false;
    // SetUp calls this for each test, but the registry is a singleton that outlives them; later
    // calls must not register again.
    if (done) return;
    done = true;
    engine::TypeRegistry& r = engine::TypeRegistry::instance();
    RegisterEngineTypes(r);
    RegisterAllTypes(r);
    GameFramework::RegisterShellTypes(r);  // also when the start-up list does not name it yet
    r.component<StartProbe>("StartProbe").field("label", &StartProbe::label).method("GameStart", &StartProbe::GameStart);
    r.component<EnableCounter>("EnableCounter");
    r.component<ReviveProbe>("ReviveProbe").method("Revive", &ReviveProbe::Revive);
}

void ShellTest::SetUp() {
    registerTestTypes();
    startLog().clear();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id make the directory unique, so test processes running side by
    // side do not share a save file.
    dataDir = fs::temp_directory_path() /
              ("hat_shell_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(::getpid()));
    // A run that was cut short may have left a directory of the same name behind; an old save
    // would change what the tests see.
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    engine::platform::PersistentDataDirectory::setOverride(dataDir);
    engine::setContentRoot(HAT_TEST_DATA_DIR "/content");
    engine::Template::clearCache();
    world = std::make_unique<engine::World>();
    engine::audio::AudioEngineConfig audio;
    audio.output = engine::audio::AudioOutput::Silent;
    world->getOrAddSystem<engine::audio::AudioSystem>(audio);
    auto& input = world->getOrAddSystem<engine::input::InputSystem>();
    // The centre of this screen is (270, 480), the point at which the UI tests hold a touch.
    input.state().setScreenSize({540, 960});
    engine::ui::UiSystem::of(*world);
    ASSERT_TRUE(world->scenes().loadBuildList());
}

void ShellTest::TearDown() {
    // The world goes first, while the directory and content settings it ran with still apply.
    world.reset();
    engine::Template::clearCache();
    engine::setContentRoot("content");
    engine::platform::PersistentDataDirectory::clearOverride();
    fs::remove_all(dataDir);
    startLog().clear();
}

void ShellTest::frame(float dt) {
    world->getOrAddSystem<engine::input::InputSystem>().advance(dt);
    world->tick(dt);
}

void ShellTest::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

void ShellTest::runFor(float seconds, float dt) {
    // Rounds up to whole frames: 0.3 s in steps of 0.2 s runs two frames. Zero or less runs none.
    for (float t = 0.0f; t < seconds; t += dt) frame(dt);
}

bool ShellTest::loadScene(int buildIndex) { return world->scenes().loadSceneNow(buildIndex); }

int ShellTest::activeScene() const { return world->scenes().activeSceneBuildIndex(); }

// Loads the file anew at each call, so it shows what was really written. A failed load and a value
// that is not an int32 also give -1.
int ShellTest::savedInt(const std::string& key) const {
    const SaveLoadResult loaded = loadSaveFile(savePath());
    if (!loaded.fileExisted || !loaded.ok) return -1;
    const SaveValue* value = loaded.data.getEntry(key);
    const int32_t* i = value ? std::get_if<int32_t>(value) : nullptr;
    return i ? *i : -1;
}

}  // namespace shelltest

#pragma once
// A small test level that uses the shipped UI templates: a content folder in a temporary
// directory made of links to the shipped templates and to the test's own scenes and build list,
// a save file in a temporary data directory, and a world with silent audio, input on a
// 1080 x 1920 screen (the UI's reference layout) and the UI system.
//
// The test folder passes its content folder (HAT_TEST_DATA_DIR "/content", holding build.json
// and scenes/) to SetUpLevel.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/common/ArenaTestEnvironment.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/SaveFileStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace gametest {

class UiLevelFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUpLevel(const std::filesystem::path& testContent) {
        namespace fs = std::filesystem;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("hat_ui_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" +
                                            std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "content");
        // Copies, not links: content reads never follow a link out of the content folder.
        fs::copy(fs::path(HAT_CONTENT_DIR) / "templates", root / "content" / "templates", fs::copy_options::recursive);
        fs::copy(fs::path(HAT_CONTENT_DIR) / "animation", root / "content" / "animation", fs::copy_options::recursive);
        fs::copy(testContent / "scenes", root / "content" / "scenes", fs::copy_options::recursive);
        fs::copy_file(testContent / "build.json", root / "content" / "build.json");
        env = std::make_unique<ArenaTestEnvironment>((root / "content").string());
        engine::platform::PersistentDataDirectory::setOverride(root / "data");
        engine::Template::clearCache();
        newWorld();
    }

    /// A new start of the game: a fresh world and fresh game statics; the save file stays.
    void newWorld() {
        world.reset();
        world = std::make_unique<engine::World>();
        engine::audio::AudioEngineConfig audio;
        audio.output = engine::audio::AudioOutput::Silent;
        world->getOrAddSystem<engine::audio::AudioSystem>(audio);
        world->getOrAddSystem<engine::input::InputSystem>().state().setScreenSize({1080, 1920});
        engine::ui::UiSystem::of(*world);
        ASSERT_TRUE(world->scenes().loadBuildList());
    }

    void TearDown() override {
        world.reset();
        engine::Template::clearCache();
        engine::platform::PersistentDataDirectory::clearOverride();
        env.reset();
        std::filesystem::remove_all(root);
    }

    void frame(float dt = kFrame) {
        world->getOrAddSystem<engine::input::InputSystem>().advance(dt);
        world->tick(dt);
    }
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) frame(dt);
    }
    /// Loads build index `index` and runs its first frame.
    void startLevel(int index = 0) {
        ASSERT_TRUE(world->scenes().loadSceneNow(index));
        frame();
    }

    /// The active object at `path` ("UI/Menu/Shop"), or null.
    engine::SceneObject* find(const std::string& path) const {
        const size_t slash = path.find('/');
        engine::SceneObject* rootObject = world->findByName(path.substr(0, slash));
        if (!rootObject || slash == std::string::npos) return rootObject;
        engine::Transform* t = rootObject->transform().find(path.substr(slash + 1));
        return t ? &t->sceneObject() : nullptr;
    }
    template <class T>
    T* component(const std::string& path) const {
        engine::SceneObject* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    /// Presses and releases a finger on the centre of the UI object at `path`, as a player would.
    void tapOn(const std::string& path) {
        const auto* rect = component<engine::ui::UiRect>(path);
        ASSERT_NE(rect, nullptr) << path;
        tapOn(*rect);
    }
    void tapOn(const engine::ui::UiRect& rect) {
        engine::ui::UiSystem::of(*world).layout();
        tapAt(rect.screenRect().center());
    }
    /// A tap at `pixel` (bottom-left origin), held for 50 ms, and a few frames after it.
    void tapAt(glm::vec2 pixel) {
        engine::input::ScriptedInput script;
        script.tap(pixel, 0.0, 0, 0.05);
        world->getOrAddSystem<engine::input::InputSystem>().setScript(std::move(script));
        frames(6);
    }

    /// The save file as written (empty when there is none).
    SaveData savedData() const {
        const SaveLoadResult loaded = loadSaveFile(root / "data" / "save.dat");
        return loaded.fileExisted && loaded.ok ? loaded.data : SaveData{};
    }

    std::filesystem::path root;
    std::unique_ptr<ArenaTestEnvironment> env;
    std::unique_ptr<engine::World> world;
};

}  // namespace gametest

/*
 * Builds the surroundings the clicker tests run in. Before a test, the fixture registers the
 * component types, points the persistent data directory at an emptied temporary folder and creates
 * a world with its managers. Tests then add objects from JSON text and advance the world frame by
 * frame. A test can swap the world for a new one while the folder stays, which is how a restart on
 * the same save file is played through.
 */
#include "ClickerTestSupport.h"

#include <unistd.h>

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/SaveManager.h"
#include "GameTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/PersistentDataDirectory.h"

namespace clicker_test {

void RegisterTestTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    RegisterAllTypes(registry);
    registry.component<RecordingButton>("RecordingButton");
}

void ClickerLevel::SetUp() {
    RegisterTestTypes();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite name, test name and process id together keep test processes that run side by side out
    // of each other's save files.
    dataDir = std::filesystem::temp_directory_path() /
              ("hat_clicker_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // Must come before newWorld(), whose save manager is initialised on this directory.
    engine::platform::PersistentDataDirectory::setOverride(dataDir);
    newWorld();
}

void ClickerLevel::TearDown() {
    // The world goes first, while the override still holds, so nothing torn down with it can reach
    // the real data directory or a deleted one.
    world.reset();
    engine::platform::PersistentDataDirectory::clearOverride();
    std::filesystem::remove_all(dataDir);
}

void ClickerLevel::newWorld() {
    // The level manager belongs to the world, so the pointer is cleared before its owner dies.
    level = nullptr;
    world.reset();
    world = std::make_unique<engine::World>();
    engine::SceneObject& gmObject = world->createObject("GameManager");
    // Deactivated before the component is added, so the manager never sits on an active object.
    // The instance and level are therefore set by hand below.
    gmObject.setActive(false);
    auto& gm = *gmObject.addComponent<GameFramework::GameManager>();
    engine::SceneObject& levelObject = world->createObject("LevelManager");
    levelObject.setActive(false);
    level = levelObject.addComponent<GameFramework::LevelManager>();
    level->storePlayerControllerReference = true;
    GameFramework::GameManager::instance() = &gm;
    GameFramework::GameManager::SetLevel(level);
    auto& saver = *world->createObject("SaveManager").addComponent<GameFramework::SaveManager>();
    saver.Init();
}

engine::SceneObject* ClickerLevel::make(const std::string& json, bool isPlayer) {
    auto tmpl = engine::Template::fromText(json, "clicker_test.json");
    if (!tmpl) return nullptr;
    engine::SceneObject* object = world->instantiate(*tmpl);
    // Looks on the template's root object only. A player nested deeper leaves this null, and the
    // caller must set playerController itself.
    if (object && isPlayer) level->playerController = object->getComponent<GameFramework::PlayerController>();
    return object;
}

void ClickerLevel::run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) world->tick(dt);
}

std::string ClickerLevel::buttonJson(const std::string& fields, const std::string& name) {
    auto widget = [](const char* name, const char* components) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "UiRect"}, )" + components + "]}";
    };
    // "." names the button's own object and the other references name the children built below.
    // Extra fields follow a comma that is added only when there are some, so the JSON stays valid.
    return R"({"name": ")" + name + R"(", "components": [{"type": "UiRect"}, {"type": "UiImage"}, {"type": "UiButton"},
        {"type": "Entity"}, {"type": "ActionButton", "bgImage": ".", "button": ".", "fillImage": "Fill",
         "actionIcon": "Icon", "actionName": "Label", "costText": "Cost", "actionBar": "Bar", "cover": "Cover")" +
           (fields.empty() ? std::string() : ", " + fields) + R"(}],
      "children": [)" +
           widget("Fill", R"({"type": "UiImage", "fillMethod": "Horizontal"})") + ", " + widget("Icon", R"({"type": "UiImage"})") +
           ", " + widget("Label", R"({"type": "UiText"})") + ", " + widget("Cost", R"({"type": "UiText"})") + ", " +
           widget("Bar", R"({"type": "UiSlider"})") + ", " + widget("Cover", R"({"type": "UiImage"})") + "]}";
}

}  // namespace clicker_test

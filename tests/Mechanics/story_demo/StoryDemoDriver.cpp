#include "StoryDemoDriver.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/UI/UIManager.h"
#include "GameSession.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace fs = std::filesystem;

namespace storydemotest {

int BuildIndexOf(const std::string& scenePath) {
    std::ifstream in(std::string(HAT_CONTENT_DIR) + "/build.json");
    const nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    if (!build.is_object() || !build.contains("scenes")) return -1;
    const auto& scenes = build["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == scenePath) return static_cast<int>(i);
    return -1;
}

StoryDemoDriver::StoryDemoDriver() = default;
StoryDemoDriver::~StoryDemoDriver() = default;

void StoryDemoDriver::SetUp() {
    setenv("HAT_AUDIO_OUTPUT", "silent", 1);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir =
        fs::temp_directory_path() / ("hat_story_demo_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    engine::platform::PersistentDataDirectory::setOverride(dataDir);
    engine::Template::clearCache();
}

void StoryDemoDriver::TearDown() {
    session.reset();
    engine::Template::clearCache();
    engine::platform::PersistentDataDirectory::clearOverride();
    fs::remove_all(dataDir);
}

void StoryDemoDriver::startDemo() {
    const int index = BuildIndexOf(kScenePath);
    ASSERT_GE(index, 0) << kScenePath << " is not in the build list";
    RunOptions options;
    options.contentDir = HAT_CONTENT_DIR;
    options.seed = 7;
    options.scene = index;
    session = std::make_unique<GameSession>(options, nullptr);
    ASSERT_TRUE(session->start());
    frames(3);
}

void StoryDemoDriver::frames(int n) {
    for (int i = 0; i < n; ++i) session->frame(kFrame);
}
void StoryDemoDriver::runFor(float seconds) { frames(static_cast<int>(std::ceil(seconds / kFrame))); }

engine::World& StoryDemoDriver::world() { return session->world(); }

engine::SceneObject* StoryDemoDriver::find(const char* path) {
    // By path from a root, inactive objects included: several objects share names ("Glass",
    // "Lime"), and some wait switched off for their step.
    const std::string p(path);
    const size_t slash = p.find('/', 1);
    const std::string rootName = p.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    engine::SceneObject* root = nullptr;
    world().forEachObject(true, [&](engine::SceneObject& o) {
        if (!o.transform().parent() && o.name() == rootName) root = &o;
        return root == nullptr;
    });
    EXPECT_NE(root, nullptr) << path;
    if (!root || slash == std::string::npos) return root;
    engine::Transform* t = root->transform().find(p.substr(slash + 1));
    EXPECT_NE(t, nullptr) << path;
    return t ? &t->sceneObject() : nullptr;
}

bool StoryDemoDriver::shown(GameFramework::UI::GameCanvas canvas) {
    GameFramework::LevelManager* level = GameFramework::GameManager::Level();
    GameFramework::UI::UIManager* ui = level ? level->UI() : nullptr;
    engine::SceneObject* c = ui ? ui->CanvasObject(canvas) : nullptr;
    return c && c->activeInHierarchy();
}

engine::input::ScriptedInput& StoryDemoDriver::script() {
    return world().getOrAddSystem<engine::input::InputSystem>().script();
}

void StoryDemoDriver::playScript() {
    for (int i = 0; i < 1200 && !script().finished(); ++i) frames(1);
    frames(2);
}

void StoryDemoDriver::tapScreen() {
    const glm::vec2 screen = world().getOrAddSystem<engine::input::InputSystem>().state().screenSize();
    script().tap(screen * 0.5f, script().time(), 0, 0.05);
    playScript();
}

void StoryDemoDriver::tapOn(engine::SceneObject& uiObject) {
    engine::ui::UiSystem::of(world()).layout();
    auto* rect = uiObject.getComponent<engine::ui::UiRect>();
    ASSERT_NE(rect, nullptr) << uiObject.name();
    script().tap(rect->screenRect().center(), script().time(), 0, 0.05);
    playScript();
}

void StoryDemoDriver::dragAcross(float fromX, float toX, float seconds, float hold) {
    const glm::vec2 screen = world().getOrAddSystem<engine::input::InputSystem>().state().screenSize();
    const glm::vec2 from(screen.x * fromX, screen.y * 0.4f), to(screen.x * toX, screen.y * 0.4f);
    script().drag(from, to, script().time(), seconds, std::max(1, static_cast<int>(seconds / kFrame)), 0, hold);
    playScript();
}

}  // namespace storydemotest

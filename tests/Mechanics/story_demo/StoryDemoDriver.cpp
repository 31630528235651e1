/*
 * Turns taps and drags into scripted touches and runs the game until they have played out. The
 * gestures read the screen size or a UI rectangle, add a touch that starts at the script's current
 * time, and hand over to one shared loop that steps frames. Objects are looked up by path, so
 * tests can watch the scene between gestures.
 */
#include "StoryDemoDriver.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace storydemotest {

void StoryDemoDriver::startDemo() {
    startScene(kSceneName);
    frame();  // the scene's first frames: its menu is up
}

engine::SceneObject* StoryDemoDriver::findPath(const char* path) {
    const std::string p(path);
    const size_t slash = p.find('/', 1);
    // For "/Glass/Liquid/Blue" the slash is at 6, so the root is "Glass" and the rest
    // "Liquid/Blue". A path with no second slash names the root itself.
    const std::string rootName = p.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    engine::SceneObject* root = nullptr;
    world().forEachObject(true, [&](engine::SceneObject& o) {
        if (!o.transform().parent() && o.name() == rootName) root = &o;
        // Returning false ends the search at the first matching root.
        return root == nullptr;
    });
    EXPECT_NE(root, nullptr) << path;
    if (!root || slash == std::string::npos) return root;
    engine::Transform* t = root->transform().find(p.substr(slash + 1));
    EXPECT_NE(t, nullptr) << path;
    return t ? &t->sceneObject() : nullptr;
}

void StoryDemoDriver::playScript() {
    // The cap of 1200 frames keeps a script that never finishes from hanging the test; the two
    // extra frames let the game react to the lifted finger.
    for (int i = 0; i < 1200 && !script().finished(); ++i) frame();
    frames(2);
}

void StoryDemoDriver::tapScreen() {
    const glm::vec2 screen = world().getOrAddSystem<engine::input::InputSystem>().state().screenSize();
    script().tap(screen * 0.5f, script().time(), 0, 0.05);
    playScript();
}

void StoryDemoDriver::tapOn(engine::SceneObject& uiObject) {
    // Lays the UI out first, so the rectangle is current even if the object has only just
    // appeared.
    engine::ui::UiSystem::of(world()).layout();
    auto* rect = uiObject.getComponent<engine::ui::UiRect>();
    ASSERT_NE(rect, nullptr) << uiObject.name();
    script().tap(rect->screenRect().center(), script().time(), 0, 0.05);
    playScript();
}

void StoryDemoDriver::dragAcross(float fromX, float toX, float seconds, float hold) {
    const glm::vec2 screen = world().getOrAddSystem<engine::input::InputSystem>().state().screenSize();
    const glm::vec2 from(screen.x * fromX, screen.y * 0.4f), to(screen.x * toX, screen.y * 0.4f);
    // At least one step, so a drag shorter than a frame still moves the finger.
    script().drag(from, to, script().time(), seconds, std::max(1, static_cast<int>(seconds / kFrame)), 0, hold);
    playScript();
}

}  // namespace storydemotest

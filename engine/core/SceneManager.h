#pragma once
// Scenes by build index. The build list (content/build.json) names the scene files in build
// order and the project's layer names:
//   { "scenes": ["scenes/boot.json", "scenes/arena_1.json"], "layers": {"8": "Floor"} }
// A scene file: { "objects": [ <object entries, see ObjectCompiler.h> ] }
//
// Loads are asynchronous: the file is read and compiled (every value and reference checked) in
// the first frame after the request (progress 0.9); the scene is built from the compiled data
// and swapped in as soon as activation is allowed (progress 1). Broken scene data is refused
// as a whole and the scenes already loaded stay.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Delegate.h"

namespace engine {

class Scene;
class World;
struct ObjectPrototype;
using Json = nlohmann::json;

class SceneLoadOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    int buildIndex() const { return buildIndex_; }
    /// While false, a loaded scene waits at progress 0.9.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    int buildIndex_ = -1;
    bool additive_ = false;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::shared_ptr<std::vector<std::unique_ptr<ObjectPrototype>>> roots_;  // compiled, waiting to be built
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    /// Reads the build list; false (logged) when it is missing or broken.
    bool loadBuildList(std::string_view contentPath = "build.json");
    void setBuildList(std::vector<std::string> scenePaths);
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    /// Name of a build-list scene: its file name without folder and extension.
    std::string sceneName(int buildIndex) const;
    int buildIndexOf(std::string_view name) const;

    /// Replaces every loaded scene (objects kept across loads stay). nullptr for a bad index.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(int buildIndex);
    std::shared_ptr<SceneLoadOperation> loadSceneAdditiveAsync(std::string_view name);
    /// Loads at once (tools, tests, start-up). False when the scene could not be loaded.
    bool loadSceneNow(int buildIndex);
    bool unloadScene(std::string_view name);

    int activeSceneBuildIndex() const;
    Scene* findLoadedScene(std::string_view name) const;

    /// Raised after a scene has been built and placed.
    Delegate<Scene&> sceneLoaded;

    /// Advances the pending loads; called by the world at the start of every frame.
    void step();

private:
    bool read(SceneLoadOperation& op);
    bool activate(SceneLoadOperation& op);

    World& world_;
    std::vector<std::string> buildList_;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
};

}  // namespace engine

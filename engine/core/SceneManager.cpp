/*
 * Loads scenes from the build list in two stages. A request only queues an operation; step then
 * reads and compiles its file into prototypes kept on the operation, and activation builds the
 * objects, swaps scenes and raises sceneLoaded. Because compiling comes first, broken data fails
 * the operation while the loaded scenes are still untouched. loadSceneNow runs the same two stages
 * immediately, without the queue.
 */
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/ContentPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/ObjectCompiler.h"
#include "engine/core/ObjectPrototype.h"
#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {}
SceneManager::~SceneManager() = default;

bool SceneManager::loadBuildList(std::string_view contentPath) {
    const std::string file(contentPath);
    const std::optional<std::string> full = resolveContentPath(contentPath);
    std::string error;
    const std::optional<std::string> text = full ? readTextFile(*full, error) : std::nullopt;
    if (!text) {
        log::error(file + ": " + (full ? error : "path outside the content folder"));
        return false;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next check
    // catches.
    const Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("scenes") || !json["scenes"].is_array()) {
        log::error(file + ": expected {\"scenes\": [scene paths], \"layers\": {index: name}}");
        return false;
    }
    // Gathered in a local list so that a bad entry leaves the previous build list in place.
    std::vector<std::string> scenes;
    for (const Json& s : json["scenes"]) {
        if (!s.is_string()) {
            log::error(file + ": scenes: every entry must be a scene path");
            return false;
        }
        scenes.push_back(s.get<std::string>());
    }
    if (auto it = json.find("layers"); it != json.end() && it->is_object()) {
        for (auto l = it->begin(); l != it->end(); ++l) {
            // std::stoi throws on a key that is not a number; index then stays -1 and fails the
            // range check below. A bad layer is logged and skipped, whereas a bad scene entry
            // refuses the whole file.
            int index = -1;
            try {
                index = std::stoi(l.key());
            } catch (...) {
            }
            if (index < 0 || index > 31 || !l.value().is_string()) {
                log::error(file + ": layers." + l.key() + ": expected an index 0..31 and a name");
                continue;
            }
            layers::setName(index, l.value().get<std::string>());
        }
    }
    buildList_ = std::move(scenes);
    return true;
}

// Pending operations store only an index and look up the path when they run, so the new list must
// still hold the intended scene at that index.
void SceneManager::setBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }

std::string SceneManager::sceneName(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
    std::string path = buildList_[static_cast<size_t>(buildIndex)];
    // For "scenes/arena_1.json" the folder is cut first, leaving "arena_1.json", then the last
    // extension, leaving "arena_1". Cutting the folder first keeps a dot in a folder name from
    // being taken for the extension.
    if (size_t slash = path.find_last_of('/'); slash != std::string::npos) path = path.substr(slash + 1);
    if (size_t dot = path.find_last_of('.'); dot != std::string::npos) path = path.substr(0, dot);
    return path;
}

// Files with the same name in different folders share a scene name; the lowest index wins.
int SceneManager::buildIndexOf(std::string_view name) const {
    for (int i = 0; i < sceneCount(); ++i)
        if (sceneName(i) == name) return i;
    return -1;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log::error("Cannot load scene with build index " + std::to_string(buildIndex) + ": the build has " +
                   std::to_string(sceneCount()) + " scenes.");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex_ = buildIndex;
    pending_.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAdditiveAsync(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        log::error("Cannot load scene \"" + std::string(name) + "\": it is not in the build list.");
        return nullptr;
    }
    auto op = loadSceneAsync(index);
    // Setting this after queueing is early enough, since the flag is not read until activate. The
    // index was checked above, so `op` is not null.
    op->additive_ = true;
    return op;
}

bool SceneManager::loadSceneNow(int buildIndex) {
    World::Scope scope(world_);
    auto op = loadSceneAsync(buildIndex);
    if (!op) return false;
    // Taken off the queue so that step does not load the scene a second time. allowSceneActivation
    // is not consulted on this path.
    std::erase(pending_, op);
    return read(*op) && activate(*op);
}

bool SceneManager::read(SceneLoadOperation& op) {
    const std::string path = buildList_[static_cast<size_t>(op.buildIndex_)];
    const std::optional<std::string> full = resolveContentPath(path);
    std::string error;
    const std::optional<std::string> text = full ? readTextFile(*full, error) : std::nullopt;
    // A failed operation is also marked done, so step drops it from the queue; callers tell the
    // two outcomes apart with failed().
    auto fail = [&](const std::string& why) {
        log::error(path + ": " + why + "; the scene was not loaded.");
        op.failed_ = true;
        op.done_ = true;
        return false;
    };
    if (!text) return fail(full ? error : "path outside the content folder");
    const Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded()) return fail("not valid JSON");
    if (!json.is_object() || !json.contains("objects")) return fail("expected {\"objects\": [...]}");

    // The whole scene is checked before anything already loaded is touched.
    LoadContext ctx(path);
    auto roots = std::make_shared<std::vector<std::unique_ptr<ObjectPrototype>>>(compileSceneRoots(json["objects"], ctx));
    if (ctx.hasErrors()) return fail(std::to_string(ctx.errors().size()) + " error(s) in the scene data");

    // Non-null roots_ marks the file as read: step will not read it again, however many frames
    // activation is held back.
    op.roots_ = std::move(roots);
    op.progress_ = 0.9f;
    return true;
}

bool SceneManager::activate(SceneLoadOperation& op) {
    const std::string path = buildList_[static_cast<size_t>(op.buildIndex_)];
    if (!op.additive_) {
        // The pointers are collected first so that unloading does not disturb the list being
        // walked.
        std::vector<Scene*> old;
        for (const auto& s : world_.loadedScenes()) old.push_back(s.get());
        for (Scene* s : old) world_.unloadScene(*s);
    }
    Scene& scene = world_.addScene(sceneName(op.buildIndex_), path, op.buildIndex_);
    if (!op.additive_) world_.setActiveScene(&scene);
    LoadContext ctx(path);
    const std::vector<std::unique_ptr<ObjectPrototype>>& prototypes = *op.roots_;
    std::vector<SceneObject*> roots;
    roots.reserve(prototypes.size());
    // Every root is built before references are resolved, and resolved before any is placed, so a
    // reference may point to a later root and creation hooks find references already set.
    for (const auto& prototype : prototypes) roots.push_back(buildObject(world_, *prototype, nullptr, &scene, ctx));
    ctx.setRoots(roots);
    ctx.resolveReferences();
    // Place root by root: creation hooks of later roots see the earlier ones in place.
    for (size_t i = 0; i < roots.size(); ++i) {
        // Roots line up with prototypes by index, so the compiled data must stay alive until this
        // loop ends.
        if (prototypes[i]->keepAcrossLoads) world_.keepAcrossLoads(*roots[i]);
        world_.placeTree(*roots[i]);
    }
    op.roots_.reset();
    op.progress_ = 1.0f;
    // Set before sceneLoaded is raised, so listeners see the operation as complete.
    op.done_ = true;
    sceneLoaded.invoke(scene);
    return true;
}

void SceneManager::step() {
    if (pending_.empty()) return;
    // Work on a copy: activation runs hooks that may request further loads.
    std::vector<std::shared_ptr<SceneLoadOperation>> work = pending_;
    for (auto& op : work) {
        if (op->done_) continue;
        // A successful read falls through to activation, so an unrestricted load finishes within
        // one step; one held back returns here each step with its roots_ kept.
        if (!op->roots_ && !read(*op)) continue;
        if (op->allowSceneActivation) activate(*op);
    }
    // Erases from the live queue, not the copy, so requests added by hooks stay for the next step.
    std::erase_if(pending_, [](const auto& op) { return op->done_; });
}

bool SceneManager::unloadScene(std::string_view name) {
    World::Scope scope(world_);
    Scene* scene = findLoadedScene(name);
    if (!scene) {
        log::warning("Cannot unload scene \"" + std::string(name) + "\": it is not loaded.");
        return false;
    }
    world_.unloadScene(*scene);
    return true;
}

int SceneManager::activeSceneBuildIndex() const {
    Scene* active = world_.activeScene();
    return active ? active->buildIndex() : -1;
}

// If a scene is loaded more than once, the first match in loading-list order is returned, and
// unloadScene therefore removes just that one.
Scene* SceneManager::findLoadedScene(std::string_view name) const {
    for (const auto& s : world_.loadedScenes())
        if (s->name() == name) return s.get();
    return nullptr;
}

}  // namespace engine

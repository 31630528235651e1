#pragma once
// An object template: a scene-object tree described in a JSON file under content/. The file is
// compiled once, when loaded, into a prototype (ObjectPrototype.h); every instantiation builds
// a fresh copy from the prototype without reading the data again, and references between the
// template's own objects point into the copy.

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class LoadContext;
class Scene;
class SceneObject;
class Transform;
class World;
struct ObjectPrototype;

class Template {
public:
    explicit Template(std::string path);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    /// Loads and compiles a template (cached by path, per thread). Logs and returns nullptr on
    /// broken data.
    static std::shared_ptr<const Template> load(std::string_view contentPath);
    /// Compiles a template from JSON text (tests and tools); `sourceName` names it in errors.
    static std::shared_ptr<const Template> fromText(std::string_view text, std::string sourceName);
    /// Forgets the calling thread's cached templates.
    static void clearCache();

    const std::string& path() const { return path_; }
    /// False only while the template's own data is being compiled (a template met inside itself).
    bool compiled() const { return prototype_ != nullptr; }
    const ObjectPrototype& prototype() const { return *prototype_; }

    /// The copy's root, placed at the given world pose (or the template's own), under `parent`.
    SceneObject* instantiate(World& world, Transform* parent, const glm::vec3* position, const glm::quat* rotation) const;
    /// Builds a copy unplaced, with its own references resolved; `ok` is false when one failed
    /// (reported). For template instances inside other data.
    SceneObject& buildCopy(World& world, Transform* parent, Scene* scene, bool& ok) const;

private:
    /// Compiles `text` into the prototype; false (errors logged) when the data is broken.
    bool compile(std::string_view text);

    std::string path_;
    std::unique_ptr<ObjectPrototype> prototype_;
    // The context of the last copy, kept for the next one so that a copy allocates nothing of
    // its own for the load; a copy made while another is being built gets a fresh one.
    mutable std::unique_ptr<LoadContext> spareContext_;
};

}  // namespace engine

#pragma once
// An object template: a scene-object tree described in a JSON file under content/. Every
// instantiation builds a fresh copy from the data, so references between the template's own
// objects always point into the copy.

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class SceneObject;
class Transform;
class World;
using Json = nlohmann::json;

class Template {
public:
    Template(std::string path, std::unique_ptr<Json> data);
    ~Template();

    /// Loads and validates a template (cached by path, per thread). Logs and returns nullptr on
    /// broken data.
    static std::shared_ptr<const Template> load(std::string_view contentPath);
    /// Builds a template from JSON text (tests and tools); `sourceName` names it in errors.
    static std::shared_ptr<const Template> fromText(std::string_view text, std::string sourceName);
    /// Forgets the calling thread's cached templates.
    static void clearCache();

    const std::string& path() const { return path_; }
    const Json& data() const { return *data_; }

    /// The copy's root, placed at the given world pose (or the template's own), under `parent`.
    SceneObject* instantiate(World& world, Transform* parent, const glm::vec3* position, const glm::quat* rotation) const;

private:
    std::string path_;
    std::unique_ptr<Json> data_;
};

}  // namespace engine

#pragma once
// Designer data compiled for building: an object entry of a scene or template with every value
// already read and checked. Building objects from it (ObjectBuilder.h) reads no data; the
// values are copied into the new objects and references are resolved against the new tree.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Component;
class LoadContext;
class Template;
struct TypeInfo;

/// Writes one compiled value into a freshly created object (`self` points at the type's root:
/// Component, DataObject or the record); references are deferred on `ctx`.
using FieldApply = std::function<void(void* self, LoadContext& ctx)>;

struct ComponentPrototype {
    const TypeInfo* type = nullptr;
    std::optional<bool> enabled;
    std::vector<FieldApply> fields;
};

/// Fields set on a component of a template instance ("set" in data).
struct ComponentOverride {
    size_t component = 0;  // index among the instance's components, the template's own first
    ComponentPrototype values;
};

struct ObjectPrototype {
    std::string name;
    const ObjectPrototype* parent = nullptr;
    std::shared_ptr<const Template> base;  // an instance of this template, then the fields below
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
    bool keepAcrossLoads = false;
    std::vector<ComponentPrototype> components;
    std::vector<ComponentOverride> overrides;
    std::vector<std::unique_ptr<ObjectPrototype>> children;

    /// The child named `name` of the built object (the template's children come first).
    const ObjectPrototype* findChild(std::string_view childName) const;
    /// The types of the built object's components, in attachment order.
    void componentTypes(std::vector<const TypeInfo*>& out) const;
    /// Writes into `self` every value the built object's component `index` receives, in order
    /// (its own fields, then the overrides of each template level).
    void applyComponentValues(size_t index, void* self, LoadContext& ctx) const;
    /// Whether the built object has a component of `type` (or derived from it).
    bool hasComponent(const TypeInfo& type, std::string& whyNot) const;
    /// Whether a component of the built object passes `test`, tried on a fresh component of
    /// each of its types (for references to a C++ class or interface).
    bool anyComponent(const std::function<bool(const Component&)>& test) const;
};

/// The prototype at an object path (see LoadContext), from `from` or from the file's roots.
const ObjectPrototype* resolvePrototypePath(std::string_view path, const ObjectPrototype* from,
                                            const std::vector<const ObjectPrototype*>& roots);

}  // namespace engine

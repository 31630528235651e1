#pragma once
// Builds scene objects from designer data (scene files and templates), without running any
// lifecycle hook: the caller places the finished tree (World::placeTree) once every field and
// reference is set, or discards it when the data was broken.
//
// An object entry:
//   { "name": "Spawner", "tag": "Untagged", "layer": "Default", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "template": "templates/fighter.json",            (optional: start from a template)
//     "set": { "LifeComponent": { "maxHealth": 50 } },  (optional: fields of template components)
//     "components": [ { "type": "LifeComponent", "enabled": true, "maxHealth": 100 } ],
//     "children": [ ... ] }

#include <vector>

#include "engine/core/LoadContext.h"

namespace engine {

class Scene;
class Transform;
class World;

struct BuildOptions {
    int templateDepth = 0;  // nesting of templates inside templates (bounded against cycles)
};

/// Builds one object entry (and its subtree). Returns nullptr after reporting errors to `ctx`
/// for data that cannot even form an object; field errors leave the object built.
SceneObject* buildObject(World& world, const Json& entry, Transform* parent, Scene* scene, LoadContext& ctx,
                         const BuildOptions& options = {});
/// Builds every entry of a JSON array as roots of `scene`.
std::vector<SceneObject*> buildObjects(World& world, const Json& entries, Scene* scene, LoadContext& ctx);
/// Reads the fields of an already created component or data object from a JSON object,
/// skipping the keys in `reserved`.
bool readFields(const Json& entry, const struct TypeInfo& type, void* self, LoadContext& ctx,
                std::initializer_list<const char*> reserved);

}  // namespace engine

#pragma once
// Compiles designer data (scene files and templates) into prototypes (ObjectPrototype.h): every
// value is read and checked once, references are checked against the compiled tree, and no
// object is made. Errors are located "file: /Object/Path:Component.field: ..." in the context;
// a caller refuses the data whole when the context has any.
//
// An object entry:
//   { "name": "Spawner", "tag": "Untagged", "layer": "Default", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "template": "templates/fighter.json",            (optional: start from a template)
//     "set": { "LifeComponent": { "maxHealth": 50 } },  (optional: fields of template components)
//     "components": [ { "type": "LifeComponent", "enabled": true, "maxHealth": 100 } ],
//     "children": [ ... ],
//     "keepAcrossLoads": false }                       (scene roots: survive scene loads)

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/core/ObjectPrototype.h"

namespace engine {

struct TypeInfo;

/// A template file's single root entry, its references checked; nullptr on any error.
std::unique_ptr<ObjectPrototype> compileTemplateRoot(const Json& entry, LoadContext& ctx);
/// Every entry of a scene's "objects" array, references checked; the caller refuses the scene
/// when the context has errors.
std::vector<std::unique_ptr<ObjectPrototype>> compileSceneRoots(const Json& entries, LoadContext& ctx);
/// Reads the fields of an already created component or data object from a JSON object,
/// skipping the keys in `reserved`.
bool readFields(const Json& entry, const TypeInfo& type, void* self, LoadContext& ctx,
                std::initializer_list<const char*> reserved);

}  // namespace engine

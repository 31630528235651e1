#pragma once
// Builds scene objects from prototypes (ObjectPrototype.h), without running any lifecycle
// hook: the caller resolves the context's references, then places the finished tree
// (World::placeTree) or discards it when a reference failed.

#include "engine/core/LoadContext.h"

namespace engine {

class Scene;
class Transform;
class World;
struct ObjectPrototype;

/// Builds the prototype's object and subtree under `parent`; references from it are deferred
/// on `ctx` (a template instance inside resolves its own in a context of its own).
SceneObject* buildObject(World& world, const ObjectPrototype& prototype, Transform* parent, Scene* scene, LoadContext& ctx);

}  // namespace engine

#pragma once
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace GameFramework::Utility::GameObjectExtensions {

/// A direct child named `name` wins over any deeper one; with `recursive` each child's subtree is
/// searched in order after that. nullptr for a missing `go`.
engine::SceneObject* FindFirstChildWithName(engine::SceneObject* go, std::string_view name, bool recursive);
engine::SceneObject* FindFirstChildWithTag(engine::SceneObject* go, std::string_view tag, bool recursive);
/// Direct children with the tag in order, then (with `recursive`) each child's subtree matches,
/// child by child. Empty for a missing `go` or an empty tag.
std::vector<engine::SceneObject*> FindAllChildrenWithTag(engine::SceneObject* go, std::string_view tag, bool recursive);

}  // namespace GameFramework::Utility::GameObjectExtensions

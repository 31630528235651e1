/*
 * Searches the transform tree below a scene object by name or tag, without testing the starting
 * object itself. The single-result searches pass a predicate to one shared template, while the
 * collecting search has its own recursion that appends to one vector. Both test a whole row of
 * children before descending.
 */
#include "GameFramework/Utility/GameObjectExtensions.h"

namespace GameFramework::Utility::GameObjectExtensions {

namespace {
template <class Match>
engine::SceneObject* findFirst(engine::SceneObject* go, bool recursive, const Match& match) {
    if (!go) return nullptr;
    const auto& children = go->transform().children();
    for (engine::Transform* child : children)
        if (match(child->sceneObject())) return &child->sceneObject();
    if (!recursive) return nullptr;
    // Goes depth-first from here: a match among the first child's grandchildren is returned before
    // the second child's own children are tested, so the result need not be the shallowest match.
    for (engine::Transform* child : children)
        if (engine::SceneObject* found = findFirst(&child->sceneObject(), true, match)) return found;
    return nullptr;
}

void collectWithTag(engine::SceneObject& go, std::string_view tag, bool recursive, std::vector<engine::SceneObject*>& out) {
    const auto& children = go.transform().children();
    for (engine::Transform* child : children)
        if (child->sceneObject().compareTag(tag)) out.push_back(&child->sceneObject());
    if (!recursive) return;
    for (engine::Transform* child : children) collectWithTag(child->sceneObject(), tag, true, out);
}
}  // namespace

engine::SceneObject* FindFirstChildWithName(engine::SceneObject* go, std::string_view name, bool recursive) {
    return findFirst(go, recursive, [name](engine::SceneObject& o) { return o.name() == name; });
}

engine::SceneObject* FindFirstChildWithTag(engine::SceneObject* go, std::string_view tag, bool recursive) {
    return findFirst(go, recursive, [tag](engine::SceneObject& o) { return o.compareTag(tag); });
}

std::vector<engine::SceneObject*> FindAllChildrenWithTag(engine::SceneObject* go, std::string_view tag, bool recursive) {
    std::vector<engine::SceneObject*> out;
    // Only this search rejects an empty tag itself; FindFirstChildWithTag passes it on to
    // compareTag.
    if (!go || tag.empty()) return out;
    collectWithTag(*go, tag, recursive, out);
    return out;
}

}  // namespace GameFramework::Utility::GameObjectExtensions

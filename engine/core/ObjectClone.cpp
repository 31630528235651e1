/*
 * Copies a live subtree in three passes. The first lists the objects to copy, the second creates
 * their counterparts with settings and bare components, and the third clones field values. The map
 * filled in the second pass links each original object and component to its copy, which is why no
 * field may be cloned before that pass has ended. The root's requested pose is set last, just
 * before the tree is placed.
 */
#include "engine/core/ObjectClone.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "engine/core/FieldCloner.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {

/// One object of the original's subtree, in depth-first order, with the index of its parent
/// in the same list (-1 for the root).
struct Node {
    SceneObject* original;
    int parent;
};

bool leftOut(const CloneSettings& settings, const SceneObject& object) {
    return std::find(settings.leaveOut.begin(), settings.leaveOut.end(), &object) != settings.leaveOut.end();
}

void collect(SceneObject& object, int parent, const CloneSettings& settings, std::vector<Node>& out) {
    // An object's index is its position in the list before the push, so a parent's index is
    // smaller than its children's. A root with children A and B, where A has a child C, gives root
    // (-1), A (0), C (1), B (0).
    const int index = static_cast<int>(out.size());
    out.push_back({&object, parent});
    for (Transform* child : object.transform().children()) {
        SceneObject& c = child->sceneObject();
        // Skipping a child drops everything below it. The test covers children only, so the
        // original itself is copied even if leaveOut names it.
        if (!c.isDestroyRequested() && !leftOut(settings, c)) collect(c, index, settings, out);
    }
}

void copySettings(const SceneObject& from, SceneObject& to) {
    to.setTag(from.tag());
    to.setLayer(from.layer());
    to.setActive(from.activeSelf());
    const Transform& a = from.transform();
    Transform& b = to.transform();
    b.setLocalPosition(a.localPosition());
    b.setLocalRotation(a.localRotation());
    b.setLocalScale(a.localScale());
}

/// Fresh components of the original's types, attached in order; pairs for the field pass.
void attachComponents(const SceneObject& from, SceneObject& to, CloneMap& map,
                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    const TypeRegistry& registry = TypeRegistry::instance();
    for (const auto& c : from.components()) {
        // A component on its way out gets neither a copy nor a map entry.
        if (c->isDestroyRequested()) continue;
        const TypeInfo* type = registry.typeOf(*c);
        if (!type || !type->createComponent) {
            log::warning("Cloning " + from.path() + ": its component " + typeid(*c).name() +
                         " is not a registered type and cannot be rebuilt; the copy goes without it");
            continue;
        }
        Component* copy = to.attach(type->createComponent());
        map.add(*c, *copy);
        pairs.emplace_back(c.get(), copy);
    }
}

}  // namespace

SceneObject* cloneObject(SceneObject& original, const CloneSettings& settings) {
    if (original.isDestroyRequested()) {
        log::error("Cannot clone " + original.path() + ": it is being destroyed");
        return nullptr;
    }
    World& world = original.world();
    World::Scope scope(world);
    // Read the whole subtree first: the copy may be placed inside it.
    std::vector<Node> nodes;
    collect(original, -1, settings, nodes);

    CloneMap map;
    std::vector<SceneObject*> copies;
    copies.reserve(nodes.size());
    std::vector<std::pair<const Component*, Component*>> components;
    for (const Node& node : nodes) {
        // Depth-first order guarantees that the parent's copy exists: a node whose parent is 2
        // comes later than entry 2, so copies[2] is filled.
        Transform* parent = node.parent < 0 ? settings.parent : &copies[static_cast<size_t>(node.parent)]->transform();
        SceneObject& copy = world.createUnplacedObject(node.original->name(), parent, nullptr);
        copySettings(*node.original, copy);
        map.add(*node.original, copy);
        attachComponents(*node.original, copy, map, components);
        copies.push_back(&copy);
    }
    // Fields last: references anywhere in the subtree find their copies in the map.
    const TypeRegistry& registry = TypeRegistry::instance();
    for (const auto& [from, to] : components) {
        // typeOf cannot be null here, since attachComponents pairs only components whose type it
        // found.
        cloneRegisteredFields(*registry.typeOf(*from), to, from, map);
        to->setEnabled(from->enabled());
    }

    SceneObject& root = *copies.front();
    if (settings.position) root.transform().setPosition(*settings.position);
    if (settings.rotation) root.transform().setRotation(*settings.rotation);
    world.placeTree(root);
    return &root;
}

}  // namespace engine

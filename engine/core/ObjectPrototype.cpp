/*
 * Answers questions about a prototype as if its template had already been expanded, without
 * building any objects. Each lookup goes to the template first and then to what the prototype
 * adds, which is also the order in which the builder makes things. Path lookup walks this combined
 * view and remembers how it got there.
 */
#include "engine/core/ObjectPrototype.h"

#include "engine/core/LoadContext.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

const ObjectPrototype* ObjectPrototype::findChild(std::string_view childName) const {
    // When an inherited child and an added one share a name, the inherited one is found.
    if (base)
        if (const ObjectPrototype* inherited = base->prototype().findChild(childName)) return inherited;
    for (const auto& child : children)
        if (child->name == childName) return child.get();
    return nullptr;
}

void ObjectPrototype::componentTypes(std::vector<const TypeInfo*>& out) const {
    if (base) base->prototype().componentTypes(out);
    for (const ComponentPrototype& c : components) out.push_back(c.type);
}

void ObjectPrototype::applyComponentValues(size_t index, void* self, LoadContext& ctx) const {
    // Indices count inherited components first. With two inherited and one added, index 2 is
    // components[0], while index 1 is passed on to the template.
    size_t inherited = 0;
    if (base) {
        std::vector<const TypeInfo*> types;
        base->prototype().componentTypes(types);
        inherited = types.size();
        if (index < inherited) base->prototype().applyComponentValues(index, self, ctx);
    }
    if (index >= inherited && index - inherited < components.size())
        for (const FieldApply& apply : components[index - inherited].fields) apply(self, ctx);
    // Overrides come last so that they replace both inherited and own values; with nested
    // templates the outermost override wins.
    for (const ComponentOverride& o : overrides)
        if (o.component == index)
            for (const FieldApply& apply : o.values.fields) apply(self, ctx);
}

bool ObjectPrototype::hasComponent(const TypeInfo& type, std::string& whyNot) const {
    std::vector<const TypeInfo*> types;
    componentTypes(types);
    for (const TypeInfo* t : types)
        if (t && t->derivesFrom(type)) return true;
    whyNot = "has no " + type.name;
    return false;
}

bool ObjectPrototype::anyComponent(const std::function<bool(const Component&)>& test) const {
    std::vector<const TypeInfo*> types;
    componentTypes(types);
    for (const TypeInfo* t : types)
        if (t && t->createComponent && test(*t->createComponent())) return true;
    return false;
}

const ObjectPrototype* resolvePrototypePath(std::string_view path, const ObjectPrototype* from,
                                            const std::vector<const ObjectPrototype*>& roots) {
    // The walk keeps its way down: inside a template instance, ".." leads back to the
    // instance, not to the template's own tree.
    std::vector<const ObjectPrototype*> chain;
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
        const std::string_view rootName = takePathSegment(path);
        for (const ObjectPrototype* root : roots)
            if (root->name == rootName) {
                chain.push_back(root);
                break;
            }
    } else {
        // Ancestors are inserted at the front, so the chain runs from the root to the starting
        // object. An empty path therefore yields the starting object itself.
        for (const ObjectPrototype* p = from; p; p = p->parent) chain.insert(chain.begin(), p);
    }
    while (!path.empty() && !chain.empty()) {
        const std::string_view segment = takePathSegment(path);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            // From B under A, "../C" shortens the chain A, B to A and then looks for C there.
            // Going above the root empties the chain, which ends the walk with null.
            chain.pop_back();
            continue;
        }
        const ObjectPrototype* child = chain.back()->findChild(segment);
        if (!child) return nullptr;
        chain.push_back(child);
    }
    return chain.empty() ? nullptr : chain.back();
}

}  // namespace engine

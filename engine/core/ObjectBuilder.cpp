/*
 * Turns a compiled prototype into live scene objects that are not yet placed. The object comes
 * from a template copy or starts empty, and then receives its settings, its components, its
 * overrides and finally its children, each built the same way under it. One context travels down
 * the recursion and knows which object is being built; a template copy reports back only whether
 * it succeeded.
 */
#include "engine/core/ObjectBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectPrototype.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
void applySettings(const ObjectPrototype& prototype, SceneObject& object) {
    // Only values present in the prototype are written, so a template copy keeps its own for the
    // rest.
    if (prototype.tag) object.setTag(*prototype.tag);
    if (prototype.layer) object.setLayer(*prototype.layer);
    if (prototype.active) object.setActive(*prototype.active);
    Transform& t = object.transform();
    if (prototype.position) t.setLocalPosition(*prototype.position);
    if (prototype.rotation) t.setLocalRotation(*prototype.rotation);
    if (prototype.scale) t.setLocalScale(*prototype.scale);
}

void applyValues(const ComponentPrototype& values, Component& component, LoadContext& ctx) {
    for (const FieldApply& apply : values.fields) apply(&component, ctx);
}

void buildComponents(const ObjectPrototype& prototype, SceneObject& object, LoadContext& ctx) {
    for (const ComponentPrototype& c : prototype.components) {
        Component* component = object.attach(c.type->createComponent());
        if (c.enabled) component->setEnabled(*c.enabled);
        applyValues(c, *component, ctx);
    }
    // Overrides run after the attach loop because they address components by position, the
    // template's first. With two template components and one added here, index 2 is the added one.
    for (const ComponentOverride& o : prototype.overrides) {
        if (o.component >= object.components().size()) {
            log::error(object.name() + ": a template's component to set is missing; its fields were not set");
            continue;
        }
        Component& component = *object.components()[o.component];
        applyValues(o.values, component, ctx);
        if (o.values.enabled) component.setEnabled(*o.values.enabled);
    }
}

// The template's own references resolve inside the copy, in a context of its own.
SceneObject& buildTemplateCopy(World& world, const Template& tmpl, Transform* parent, Scene* scene, LoadContext& ctx) {
    bool ok = true;
    SceneObject& root = tmpl.buildCopy(world, parent, scene, ok);
    if (!ok) ctx.error("template \"" + tmpl.path() + "\" is broken");
    return root;
}
}  // namespace

SceneObject* buildObject(World& world, const ObjectPrototype& prototype, Transform* parent, Scene* scene, LoadContext& ctx) {
    SceneObject& object = prototype.base ? buildTemplateCopy(world, *prototype.base, parent, scene, ctx)
                                         : world.createUnplacedObject(prototype.name, parent, scene);
    if (prototype.base && object.name() != prototype.name) object.setName(prototype.name);
    // Each nested call puts back the object it found, so after a child is built its parent is
    // current again.
    SceneObject* outer = ctx.currentObject();
    ctx.setCurrentObject(&object);
    applySettings(prototype, object);
    buildComponents(prototype, object, ctx);
    // A template's children already exist by now, so these are added to them.
    for (const auto& child : prototype.children) buildObject(world, *child, &object.transform(), scene, ctx);
    ctx.setCurrentObject(outer);
    return &object;
}

}  // namespace engine

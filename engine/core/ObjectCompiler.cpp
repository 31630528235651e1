/*
 * Checks designer JSON and turns it into a tree of prototypes. Size limits are tested first, then
 * each entry is compiled recursively: keys and name, template, settings, components, overrides,
 * children. Component fields are read into a throwaway exemplar, which proves the values and lets
 * validators run, and are kept as functions to apply to each real component later. Errors collect
 * in the context, whose current path must follow the entry being read, and most failures skip only
 * the faulty part so that one run reports as many as possible. References are checked last, when
 * the whole tree exists.
 */
#include "engine/core/ObjectCompiler.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldCompiler.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// Roots are at depth 0 and only greater depths are refused, so 65 levels pass. The limit also
// bounds the recursion of both the count and the compile.
constexpr int kMaxObjectDepth = 64;
// Far beyond any arena or menu, and small enough that a damaged or hostile file cannot make a
// load take minutes or gigabytes.
constexpr size_t kMaxObjectsPerFile = 100000;
// Compared with the length of the written list before any component is created.
constexpr size_t kMaxComponentsPerObject = 256;

/// Entries of a file, children included (an entry naming a template counts once).
size_t countEntries(const Json& entries, int depth = 0) {
    // Anything but an array counts as 0, as does nesting beyond the limit; compileEntry reports
    // the latter. Two entries, one of them with two children, count as 2 + 2 = 4.
    if (!entries.is_array() || depth > kMaxObjectDepth) return 0;
    size_t count = entries.size();
    for (const Json& entry : entries)
        if (entry.is_object())
            if (auto children = entry.find("children"); children != entry.end()) count += countEntries(*children, depth + 1);
    return count;
}

// Must run before the compile, so that an oversized file is refused before any prototype is
// allocated.
bool withinObjectLimit(size_t count, LoadContext& ctx) {
    if (count <= kMaxObjectsPerFile) return true;
    ctx.error(std::to_string(count) + " objects, more than a scene or template may hold (" +
              std::to_string(kMaxObjectsPerFile) + ")");
    return false;
}

bool isReserved(std::string_view key, std::initializer_list<const char*> reserved) {
    for (const char* r : reserved)
        if (key == r) return true;
    return false;
}

// Saves and restores the context's location around a nested entry.
struct LocationScope {
    LoadContext& ctx;
    LoadContext::Location where;
    const ObjectPrototype* current;
    explicit LocationScope(LoadContext& c) : ctx(c), where(c.here()), current(c.currentPrototype()) {}
    // Restoring in the destructor covers the early returns of compileEntry too, so the next
    // sibling starts from the location of their common parent.
    ~LocationScope() {
        ctx.moveTo(where);
        ctx.setCurrentPrototype(current);
    }
};

template <class T>
std::optional<T> readSetting(const Json& entry, const char* key, LoadContext& ctx) {
    // A missing key and an unreadable value both give nullopt, which the builder takes as "leave
    // as it is".
    auto it = entry.find(key);
    if (it == entry.end()) return std::nullopt;
    ctx.fieldPath = key;
    T value{};
    const bool ok = readField(*it, value, ctx);
    ctx.fieldPath.clear();
    return ok ? std::optional<T>(value) : std::nullopt;
}

void compilePose(const Json& entry, ObjectPrototype& node, LoadContext& ctx) {
    node.position = readSetting<glm::vec3>(entry, "position", ctx);
    node.rotation = readSetting<glm::quat>(entry, "rotation", ctx);
    // A single number scales all axes alike: 2 becomes (2, 2, 2). Any other form must read as a
    // vector.
    if (auto it = entry.find("scale"); it != entry.end() && it->is_number())
        node.scale = glm::vec3(it->get<float>());
    else
        node.scale = readSetting<glm::vec3>(entry, "scale", ctx);
}

void compileLayer(const Json& layer, ObjectPrototype& node, LoadContext& ctx) {
    ctx.fieldPath = "layer";
    // A layer may be given by name or by number. In either form a bad value leaves node.layer
    // unset.
    if (layer.is_string()) {
        const int index = layers::fromName(layer.get<std::string>());
        if (index < 0)
            ctx.error("unknown layer \"" + layer.get<std::string>() + "\"");
        else
            node.layer = index;
    } else {
        int index = 0;
        if (readField(layer, index, ctx)) {
            if (index < 0 || index > 31)
                ctx.error("layer " + std::to_string(index) + " is outside 0..31");
            else
                node.layer = index;
        }
    }
    ctx.fieldPath.clear();
}

void compileSettings(const Json& entry, ObjectPrototype& node, LoadContext& ctx) {
    node.tag = readSetting<std::string>(entry, "tag", ctx);
    if (auto it = entry.find("layer"); it != entry.end()) compileLayer(*it, node, ctx);
    node.active = readSetting<bool>(entry, "active", ctx);
    // An absent key is stored as false here, whereas the other settings stay unset and so leave a
    // template's value in place.
    node.keepAcrossLoads = readSetting<bool>(entry, "keepAcrossLoads", ctx).value_or(false);
    compilePose(entry, node, ctx);
}

// A field bound without a compiled form: checked now, read again for every copy.
FieldApply compileField(const FieldInfo& field, void* exemplar, const Json& value, LoadContext& ctx) {
    if (field.compile) return field.compile(exemplar, value, ctx);
    // The trial read may defer references that belong to the exemplar. They are dropped back to
    // this mark, because the exemplar is discarded and each copy reads the value again for itself.
    const size_t mark = ctx.pendingReferences();
    const bool ok = field.read(exemplar, value, ctx);
    ctx.dropReferencesSince(mark);
    // An empty function tells compileFields that the value was refused.
    if (!ok) return {};
    return readAgainForEachCopy(field.read, value, ctx);
}

// Compiles the fields of `entry` for objects of `type`, reading them into `exemplar`.
bool compileFields(const Json& entry, const TypeInfo& type, void* exemplar, std::vector<FieldApply>& out,
                   LoadContext& ctx, std::initializer_list<const char*> reserved) {
    bool ok = true;
    // A bad field does not end the loop, so the remaining fields are still checked and still reach
    // the exemplar.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        // Reserved keys are handled by the caller and would otherwise be reported as unknown
        // fields.
        if (isReserved(it.key(), reserved)) continue;
        ctx.fieldPath = it.key();
        const FieldInfo* field = type.findField(it.key());
        if (!field) {
            ctx.error("unknown field of " + type.name);
            ok = false;
            continue;
        }
        if (FieldApply apply = compileField(*field, exemplar, it.value(), ctx))
            out.push_back(std::move(apply));
        else
            ok = false;
    }
    ctx.fieldPath.clear();
    return ok;
}

std::optional<bool> compileEnabled(const Json& entry, LoadContext& ctx) { return readSetting<bool>(entry, "enabled", ctx); }

void compileComponents(const Json& list, ObjectPrototype& node, LoadContext& ctx) {
    ctx.fieldPath = "components";
    if (!expectArray(list, ctx)) return;
    if (list.size() > kMaxComponentsPerObject) {
        ctx.error(std::to_string(list.size()) + " components, more than an object may have (" +
                  std::to_string(kMaxComponentsPerObject) + ")");
        return;
    }
    ctx.fieldPath.clear();
    const TypeRegistry& registry = TypeRegistry::instance();
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        // Cleared so that an error in the shape of this entry is not attributed to the component
        // before it.
        ctx.componentType.clear();
        ctx.fieldPath = "components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.error("expected {\"type\": \"<component type>\", ...fields}");
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = registry.find(type);
        // The registry also knows types that are not components, so finding the name is not
        // enough.
        if (!info || info->kind != TypeKind::Component) {
            ctx.fieldPath += ".type";
            ctx.error("unknown component type \"" + type + "\"");
            continue;
        }
        if (!info->createComponent) {
            ctx.fieldPath += ".type";
            ctx.error("component type \"" + type + "\" is abstract");
            continue;
        }
        ctx.fieldPath.clear();
        ctx.componentType = type;
        ComponentPrototype component;
        component.type = info;
        component.enabled = compileEnabled(c, ctx);
        // The exemplar belongs to no object. It starts with the type's defaults and receives the
        // written fields, so validators see the values a real component would have.
        const std::unique_ptr<Component> exemplar = info->createComponent();
        compileFields(c, *info, exemplar.get(), component.fields, ctx, {"type", "enabled"});
        // Validators run from the component's own type up through its bases, so a derived type
        // need not call its base's checks.
        for (const TypeInfo* type = info; type; type = type->baseType())
            if (type->validate) type->validate(*exemplar, ctx);
        ctx.fieldPath.clear();
        node.components.push_back(std::move(component));
    }
    ctx.componentType.clear();
    ctx.fieldPath.clear();
}

// {"ComponentType": {fields}} for the components of a template instance. A field is read on
// top of what the component already receives, so a partly written value keeps the rest.
void compileOverrides(const Json& set, ObjectPrototype& node, LoadContext& ctx) {
    ctx.fieldPath = "set";
    if (!set.is_object()) {
        ctx.error("expected {\"<component type>\": {fields}}");
        return;
    }
    // Holds the template's component types first, then those added by this entry, in the order the
    // builder attaches them. That makes an index into this list valid for ComponentOverride.
    std::vector<const TypeInfo*> types;
    node.componentTypes(types);
    const TypeRegistry& registry = TypeRegistry::instance();
    for (auto it = set.begin(); it != set.end(); ++it) {
        ctx.componentType = it.key();
        ctx.fieldPath.clear();
        const TypeInfo* info = registry.find(it.key());
        // types.size() stands for "not found". The first component that is or derives from the
        // named type wins: with types A, B and C, where B and C derive from Base, the key "Base"
        // selects index 1.
        size_t index = types.size();
        if (info)
            for (size_t i = 0; i < types.size() && index == types.size(); ++i)
                if (types[i] && types[i]->derivesFrom(*info)) index = i;
        if (index == types.size()) {
            ctx.error("the object has no such component to set");
            continue;
        }
        if (!it.value().is_object()) {
            ctx.error("expected an object of fields");
            continue;
        }
        ComponentOverride override;
        override.component = index;
        override.values.type = types[index];
        const std::unique_ptr<Component> exemplar = types[index]->createComponent();
        {
            LoadContext scratch(ctx.file());  // the values so far; their references are not wanted
            // Includes overrides already stored on this node, so if two keys select the same
            // component, the later one builds on the earlier one's values.
            node.applyComponentValues(index, exemplar.get(), scratch);
        }
        // Only "enabled" is reserved here; the component type is the key of the entry and not a
        // field inside it.
        compileFields(it.value(), *types[index], exemplar.get(), override.values.fields, ctx, {"enabled"});
        override.values.enabled = compileEnabled(it.value(), ctx);
        node.overrides.push_back(std::move(override));
    }
    ctx.componentType.clear();
    ctx.fieldPath.clear();
}

bool compileTemplateBase(const Json& entry, ObjectPrototype& node, LoadContext& ctx) {
    ctx.fieldPath = "template";
    const Json& path = entry["template"];
    if (!path.is_string()) {
        ctx.error("expected a template path");
        return false;
    }
    std::shared_ptr<const Template> tmpl = ctx.loadTemplate(path.get<std::string>());
    if (!tmpl) {
        ctx.error("template \"" + path.get<std::string>() + "\" could not be loaded");
        return false;
    }
    // A template met again while its own compile is still under way has no finished prototype,
    // which is how a cycle is recognised.
    if (!tmpl->compiled()) {
        ctx.error("template \"" + path.get<std::string>() + "\" contains itself");
        return false;
    }
    node.base = std::move(tmpl);
    ctx.fieldPath.clear();
    return true;
}

std::unique_ptr<ObjectPrototype> compileEntry(const Json& entry, const ObjectPrototype* parent, LoadContext& ctx, int depth);

void compileChildren(const Json& children, ObjectPrototype& node, LoadContext& ctx, int depth) {
    ctx.fieldPath = "children";
    if (!expectArray(children, ctx)) return;
    ctx.fieldPath.clear();
    // An entry that fails is left out, but its siblings are still compiled for their errors.
    for (const Json& child : children)
        if (auto compiled = compileEntry(child, &node, ctx, depth + 1)) node.children.push_back(std::move(compiled));
}

bool checkKeys(const Json& entry, const std::string& name, const std::string& outerPath, LoadContext& ctx) {
    static const std::initializer_list<const char*> known = {"name", "tag", "layer", "active", "position", "rotation",
                                                             "scale", "template", "set", "components", "children",
                                                             "keepAcrossLoads"};
    bool ok = true;
    // An unknown key is an error but does not stop the entry, so its other mistakes are found in
    // the same run.
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (!isReserved(it.key(), known)) {
            // The path is built here because compileEntry has not yet moved the context to this
            // entry.
            ctx.objectPath = outerPath + "/" + name;
            ctx.fieldPath = it.key();
            ctx.error("unknown key");
            ok = false;
        }
    return ok;
}

std::unique_ptr<ObjectPrototype> compileEntry(const Json& entry, const ObjectPrototype* parent, LoadContext& ctx, int depth) {
    LocationScope scope(ctx);
    if (!entry.is_object()) {
        ctx.error("expected an object entry {\"name\": ...}");
        return nullptr;
    }
    if (depth > kMaxObjectDepth) {
        ctx.error("objects nest deeper than " + std::to_string(kMaxObjectDepth));
        return nullptr;
    }
    std::string name;
    // The name may be missing only when a template can supply one.
    if (auto it = entry.find("name"); it != entry.end() && it->is_string()) {
        name = it->get<std::string>();
    } else if (!entry.contains("template")) {
        ctx.fieldPath = "name";
        ctx.error("every object needs a \"name\" string");
        return nullptr;
    }
    checkKeys(entry, name, scope.where.objectPath, ctx);

    auto node = std::make_unique<ObjectPrototype>();
    // This plain pointer upward stays valid because each prototype is allocated on its own: moving
    // its unique_ptr into a parent's list does not move the prototype.
    node->parent = parent;
    node->name = name;
    if (entry.contains("template")) {
        // Until the template is loaded its name is unknown, so errors in loading it show "?" in
        // the path of an unnamed entry.
        ctx.objectPath = scope.where.objectPath + "/" + (name.empty() ? std::string("?") : name);
        if (!compileTemplateBase(entry, *node, ctx)) return nullptr;
        if (name.empty()) node->name = node->base->prototype().name;
    }
    ctx.objectPath = scope.where.objectPath + "/" + node->name;
    ctx.componentType.clear();
    ctx.fieldPath.clear();
    // Set before any field is read, so that whatever the context records while reading is tied to
    // this prototype.
    ctx.setCurrentPrototype(node.get());

    compileSettings(entry, *node, ctx);
    // Components must come before "set", because overrides look up their target among the
    // components the node already has.
    if (auto it = entry.find("components"); it != entry.end()) compileComponents(*it, *node, ctx);
    if (auto it = entry.find("set"); it != entry.end()) compileOverrides(*it, *node, ctx);
    if (auto it = entry.find("children"); it != entry.end()) compileChildren(*it, *node, ctx, depth);
    return node;
}
}  // namespace

std::unique_ptr<ObjectPrototype> compileTemplateRoot(const Json& entry, LoadContext& ctx) {
    // The 1 is the root itself. Without a "children" key a null value is counted, which gives 0.
    if (!withinObjectLimit(1 + countEntries(entry.is_object() && entry.contains("children") ? entry["children"] : Json()), ctx))
        return nullptr;
    std::unique_ptr<ObjectPrototype> root = compileEntry(entry, nullptr, ctx, 0);
    // A reference may point to an entry further down the file, so it can be checked only once the
    // tree is complete.
    if (root) ctx.checkReferences({root.get()});
    // An error does not always cost the root, so the context decides: a tree with any error is
    // dropped.
    if (ctx.hasErrors()) return nullptr;
    return root;
}

std::vector<std::unique_ptr<ObjectPrototype>> compileSceneRoots(const Json& entries, LoadContext& ctx) {
    std::vector<std::unique_ptr<ObjectPrototype>> roots;
    ctx.fieldPath = "objects";
    if (!expectArray(entries, ctx) || !withinObjectLimit(countEntries(entries), ctx)) return roots;
    ctx.fieldPath.clear();
    for (const Json& entry : entries)
        if (auto root = compileEntry(entry, nullptr, ctx, 0)) roots.push_back(std::move(root));
    // All roots are passed together, since a path starting with "/" may name any of them.
    std::vector<const ObjectPrototype*> rootPointers;
    for (const auto& root : roots) rootPointers.push_back(root.get());
    ctx.checkReferences(rootPointers);
    return roots;
}

bool readFields(const Json& entry, const TypeInfo& type, void* self, LoadContext& ctx,
                std::initializer_list<const char*> reserved) {
    bool ok = true;
    const std::string outer = ctx.fieldPath;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (isReserved(it.key(), reserved)) continue;
        // Nested objects extend the path: with an outer path of "stats", the key "speed" is
        // reported as "stats.speed".
        ctx.fieldPath = outer.empty() ? it.key() : outer + "." + it.key();
        const FieldInfo* field = type.findField(it.key());
        if (!field) {
            ctx.error("unknown field of " + type.name);
            ok = false;
            continue;
        }
        // The read stands before the && so that it still happens after an earlier field has
        // failed.
        ok = field->read(self, it.value(), ctx) && ok;
    }
    // Put back so that the caller's next error is reported at its own path.
    ctx.fieldPath = outer;
    return ok;
}

}  // namespace engine

#include "engine/core/ObjectBuilder.h"

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr int kMaxTemplateDepth = 8;
constexpr int kMaxObjectDepth = 64;

bool isReserved(std::string_view key, std::initializer_list<const char*> reserved) {
    for (const char* r : reserved)
        if (key == r) return true;
    return false;
}

// Saves and restores the context's location around a nested read.
struct LocationScope {
    LoadContext& ctx;
    std::string objectPath, componentType, fieldPath;
    SceneObject* current;
    explicit LocationScope(LoadContext& c)
        : ctx(c), objectPath(c.objectPath), componentType(c.componentType), fieldPath(c.fieldPath), current(c.currentObject()) {}
    ~LocationScope() {
        ctx.objectPath = objectPath;
        ctx.componentType = componentType;
        ctx.fieldPath = fieldPath;
        ctx.setCurrentObject(current);
    }
};

void readPose(const Json& entry, SceneObject& object, LoadContext& ctx) {
    Transform& t = object.transform();
    if (auto it = entry.find("position"); it != entry.end()) {
        ctx.fieldPath = "position";
        glm::vec3 p;
        if (readField(*it, p, ctx)) t.setLocalPosition(p);
    }
    if (auto it = entry.find("rotation"); it != entry.end()) {
        ctx.fieldPath = "rotation";
        glm::quat r;
        if (readField(*it, r, ctx)) t.setLocalRotation(r);
    }
    if (auto it = entry.find("scale"); it != entry.end()) {
        ctx.fieldPath = "scale";
        if (it->is_number()) {
            t.setLocalScale(glm::vec3(it->get<float>()));
        } else {
            glm::vec3 s;
            if (readField(*it, s, ctx)) t.setLocalScale(s);
        }
    }
    ctx.fieldPath.clear();
}

void readObjectSettings(const Json& entry, SceneObject& object, LoadContext& ctx) {
    if (auto it = entry.find("tag"); it != entry.end()) {
        ctx.fieldPath = "tag";
        std::string tag;
        if (readField(*it, tag, ctx)) object.setTag(tag);
    }
    if (auto it = entry.find("layer"); it != entry.end()) {
        ctx.fieldPath = "layer";
        if (it->is_string()) {
            const int layer = layers::fromName(it->get<std::string>());
            if (layer < 0)
                ctx.error("unknown layer \"" + it->get<std::string>() + "\"");
            else
                object.setLayer(layer);
        } else {
            int layer = 0;
            if (readField(*it, layer, ctx)) {
                if (layer < 0 || layer > 31)
                    ctx.error("layer " + std::to_string(layer) + " is outside 0..31");
                else
                    object.setLayer(layer);
            }
        }
    }
    if (auto it = entry.find("active"); it != entry.end()) {
        ctx.fieldPath = "active";
        bool active = true;
        if (readField(*it, active, ctx)) object.setActive(active);
    }
    ctx.fieldPath.clear();
    readPose(entry, object, ctx);
}

void buildComponents(const Json& list, SceneObject& object, LoadContext& ctx) {
    ctx.fieldPath = "components";
    if (!expectArray(list, ctx)) return;
    ctx.fieldPath.clear();
    const TypeRegistry& registry = TypeRegistry::instance();
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        ctx.componentType.clear();
        ctx.fieldPath = "components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.error("expected {\"type\": \"<component type>\", ...fields}");
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = registry.find(type);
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
        Component* component = object.attach(info->createComponent());
        if (auto e = c.find("enabled"); e != c.end()) {
            ctx.fieldPath = "enabled";
            bool enabled = true;
            if (readField(*e, enabled, ctx)) component->setEnabled(enabled);
            ctx.fieldPath.clear();
        }
        readFields(c, *info, component, ctx, {"type", "enabled"});
    }
    ctx.componentType.clear();
    ctx.fieldPath.clear();
}

// Applies {"ComponentType": {fields}} to the components of a template instance.
void applyOverrides(const Json& set, SceneObject& object, LoadContext& ctx) {
    ctx.fieldPath = "set";
    if (!set.is_object()) {
        ctx.error("expected {\"<component type>\": {fields}}");
        return;
    }
    const TypeRegistry& registry = TypeRegistry::instance();
    for (auto it = set.begin(); it != set.end(); ++it) {
        ctx.componentType = it.key();
        ctx.fieldPath.clear();
        const TypeInfo* info = registry.find(it.key());
        Component* target = nullptr;
        if (info)
            for (const auto& c : object.components())
                if (const TypeInfo* ci = registry.typeOf(*c); ci && ci->derivesFrom(*info)) {
                    target = c.get();
                    break;
                }
        if (!target) {
            ctx.error("the object has no such component to set");
            continue;
        }
        if (!it.value().is_object()) {
            ctx.error("expected an object of fields");
            continue;
        }
        readFields(it.value(), *registry.typeOf(*target), target, ctx, {"enabled"});
        if (auto e = it.value().find("enabled"); e != it.value().end() && e->is_boolean()) target->setEnabled(e->get<bool>());
    }
    ctx.componentType.clear();
    ctx.fieldPath.clear();
}

SceneObject* buildEntry(World& world, const Json& entry, Transform* parent, Scene* scene, LoadContext& ctx,
                        const BuildOptions& options, int depth);

void buildChildren(World& world, const Json& children, SceneObject& object, Scene* scene, LoadContext& ctx,
                   const BuildOptions& options, int depth) {
    ctx.fieldPath = "children";
    if (!expectArray(children, ctx)) return;
    ctx.fieldPath.clear();
    for (const Json& child : children) buildEntry(world, child, &object.transform(), scene, ctx, options, depth + 1);
}

SceneObject* buildFromTemplate(World& world, const Json& entry, Transform* parent, Scene* scene, LoadContext& ctx,
                               const BuildOptions& options) {
    ctx.fieldPath = "template";
    if (!entry["template"].is_string()) {
        ctx.error("expected a template path");
        return nullptr;
    }
    if (options.templateDepth >= kMaxTemplateDepth) {
        ctx.error("templates nest deeper than " + std::to_string(kMaxTemplateDepth) + " (a template containing itself?)");
        return nullptr;
    }
    const std::string path = entry["template"].get<std::string>();
    std::shared_ptr<const Template> tmpl = ctx.loadTemplate(path);
    if (!tmpl) {
        ctx.error("template \"" + path + "\" could not be loaded");
        return nullptr;
    }
    // The template's own references resolve inside the copy, in a context of its own.
    LoadContext inner(tmpl->path());
    BuildOptions nested = options;
    ++nested.templateDepth;
    SceneObject* root = buildObject(world, tmpl->data(), parent, scene, inner, nested);
    if (!root) {
        ctx.error("template \"" + path + "\" is broken");
        return nullptr;
    }
    inner.setRoots({root});
    inner.resolveReferences();
    if (inner.hasErrors()) ctx.error("template \"" + path + "\" is broken");
    ctx.fieldPath.clear();
    return root;
}

SceneObject* buildEntry(World& world, const Json& entry, Transform* parent, Scene* scene, LoadContext& ctx,
                        const BuildOptions& options, int depth) {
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
    if (auto it = entry.find("name"); it != entry.end() && it->is_string()) {
        name = it->get<std::string>();
    } else if (!entry.contains("template")) {
        ctx.fieldPath = "name";
        ctx.error("every object needs a \"name\" string");
        return nullptr;
    }
    static const std::initializer_list<const char*> known = {"name", "tag", "layer", "active", "position", "rotation",
                                                             "scale", "template", "set", "components", "children",
                                                             "keepAcrossLoads"};
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (!isReserved(it.key(), known)) {
            ctx.objectPath = scope.objectPath + "/" + name;
            ctx.fieldPath = it.key();
            ctx.error("unknown key");
        }

    SceneObject* object = nullptr;
    if (entry.contains("template")) {
        ctx.objectPath = scope.objectPath + "/" + (name.empty() ? std::string("?") : name);
        object = buildFromTemplate(world, entry, parent, scene, ctx, options);
        if (!object) return nullptr;
        if (!name.empty()) object->setName(name);
    } else {
        object = &world.createUnplacedObject(name, parent, scene);
    }
    ctx.objectPath = scope.objectPath + "/" + object->name();
    ctx.componentType.clear();
    ctx.fieldPath.clear();
    ctx.setCurrentObject(object);

    readObjectSettings(entry, *object, ctx);
    if (auto it = entry.find("components"); it != entry.end()) buildComponents(*it, *object, ctx);
    if (auto it = entry.find("set"); it != entry.end()) applyOverrides(*it, *object, ctx);
    if (auto it = entry.find("children"); it != entry.end()) buildChildren(world, *it, *object, scene, ctx, options, depth);
    return object;
}
}  // namespace

bool readFields(const Json& entry, const TypeInfo& type, void* self, LoadContext& ctx,
                std::initializer_list<const char*> reserved) {
    bool ok = true;
    const std::string outer = ctx.fieldPath;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (isReserved(it.key(), reserved)) continue;
        ctx.fieldPath = outer.empty() ? it.key() : outer + "." + it.key();
        const FieldInfo* field = type.findField(it.key());
        if (!field) {
            ctx.error("unknown field of " + type.name);
            ok = false;
            continue;
        }
        ok = field->read(self, it.value(), ctx) && ok;
    }
    ctx.fieldPath = outer;
    return ok;
}

SceneObject* buildObject(World& world, const Json& entry, Transform* parent, Scene* scene, LoadContext& ctx,
                         const BuildOptions& options) {
    return buildEntry(world, entry, parent, scene, ctx, options, 0);
}

std::vector<SceneObject*> buildObjects(World& world, const Json& entries, Scene* scene, LoadContext& ctx) {
    std::vector<SceneObject*> roots;
    ctx.fieldPath = "objects";
    if (!expectArray(entries, ctx)) return roots;
    ctx.fieldPath.clear();
    for (const Json& entry : entries)
        if (SceneObject* o = buildObject(world, entry, nullptr, scene, ctx)) roots.push_back(o);
    return roots;
}

bool readHookCalls(const Json& j, std::vector<HookCall>& calls, LoadContext& ctx) {
    // [{"target": "/UI", "component": "UIManager", "method": "ShowCanvas", "argument": 3}]
    if (!expectArray(j, ctx)) return false;
    const std::string outer = ctx.fieldPath;
    calls.clear();
    calls.resize(j.size());
    const TypeRegistry& registry = TypeRegistry::instance();
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.fieldPath = outer + "[" + std::to_string(i) + "]";
        const Json& c = j[i];
        HookCall& call = calls[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("method") || !c["method"].is_string()) {
            ctx.error("expected {\"target\": path, \"component\": type, \"method\": name, \"argument\": value}");
            ok = false;
            continue;
        }
        call.componentType = c.value("component", std::string("SceneObject"));
        call.method = c["method"].get<std::string>();
        HookArgumentKind wanted = HookArgumentKind::None;
        if (call.componentType == "SceneObject") {
            if (call.method != "SetActive") {
                ctx.error("a scene object has no method \"" + call.method + "\" (only SetActive)");
                ok = false;
                continue;
            }
            wanted = HookArgumentKind::Bool;
        } else {
            const TypeInfo* info = registry.find(call.componentType);
            const MethodInfo* method = info ? info->findMethod(call.method) : nullptr;
            if (!info) {
                ctx.error("unknown component type \"" + call.componentType + "\"");
                ok = false;
                continue;
            }
            if (!method) {
                ctx.error(call.componentType + " has no method \"" + call.method + "\" callable from data");
                ok = false;
                continue;
            }
            wanted = method->argument;
        }
        const Json* arg = c.contains("argument") ? &c["argument"] : nullptr;
        bool argOk = true;
        switch (wanted) {
            case HookArgumentKind::None: argOk = !arg || arg->is_null(); break;
            case HookArgumentKind::Bool: argOk = arg && arg->is_boolean(); if (argOk) call.argument = arg->get<bool>(); break;
            case HookArgumentKind::Int: argOk = arg && arg->is_number_integer(); if (argOk) call.argument = arg->get<int>(); break;
            case HookArgumentKind::Float: argOk = arg && arg->is_number(); if (argOk) call.argument = arg->get<float>(); break;
            case HookArgumentKind::String: argOk = arg && arg->is_string(); if (argOk) call.argument = arg->get<std::string>(); break;
            case HookArgumentKind::Object:
                argOk = arg && (arg->is_string() || arg->is_null());
                if (argOk && arg->is_string()) {
                    HookCall* target = &call;
                    ctx.deferReference(arg->get<std::string>(), [target](SceneObject* o, std::string&) {
                        target->argument = o ? o->id() : ObjectId{};
                        return true;
                    });
                }
                break;
        }
        if (!argOk) {
            ctx.error(std::string("\"argument\" must be ") + hookArgumentKindName(wanted) + " for " + call.method);
            ok = false;
        }
        if (!c["target"].is_string()) {
            ctx.error("\"target\" must be an object path");
            ok = false;
            continue;
        }
        HookCall* target = &call;
        const std::string type = call.componentType;
        ctx.deferReference(c["target"].get<std::string>(), [target, type](SceneObject* o, std::string& whyNot) {
            target->target = Ref<SceneObject>(o);
            if (!o || type == "SceneObject") return true;
            const TypeRegistry& reg = TypeRegistry::instance();
            const TypeInfo* wantedType = reg.find(type);
            for (const auto& comp : o->components())
                if (const TypeInfo* ci = reg.typeOf(*comp); ci && wantedType && ci->derivesFrom(*wantedType)) return true;
            whyNot = "has no " + type;
            return false;
        });
    }
    ctx.fieldPath = outer;
    return ok;
}

}  // namespace engine
